#pragma once
// The whole-process figures: the real program and its ncurses peer, each on a pseudo-terminal of
// 80x25 with TERM=xterm-256color, driven and watched from the master.

#include <optional>
#include <string>
#include <vector>

#include "bench/statistics.hpp"

namespace bench {

struct Subject {
  std::string name;
  std::string path;  // the executable
  std::vector<std::string> arguments{};
};

struct Setup {
  std::string shim;                  // the write-log shim, for LD_PRELOAD
  std::string sample_cfg;            // a zorbl.cfg copied into each run's directory
  std::string work_root;             // where the runs' directories are made
  bool synchronised_output = false;  // the terminals answer that they have synchronised output
};

// Bytes on the terminal while the menu is drawn and the exit screen animates, and the processor
// time the animation costs.
struct AnimationFigures {
  bool menu_seen = false;
  long menu_bytes = 0;          // from the exec to the complete menu, all that reached the master
  long menu_picture_bytes = 0;  // of those, the menu's own picture (the terminal set-up aside)
  bool exit_screen = false;     // the exit screen showed and animated
  long static_bytes = 0;        // the picture of the logo and the board list, after the menu
  std::size_t frames = 0;       // frames counted (the first 1,000 are kept)
  double frame_mean_bytes = 0;  // per frame, synchronised-output brackets aside
  double frame_max_bytes = 0;
  double sync_bytes_per_frame = 0;  // the brackets themselves
  double cells_changed = 0;         // cells of the emulated screen that change per frame
  double cpu_percent = 0;           // of one core, over the measuring window
  double cpu_window_s = 0;
  double user_s = 0;                // processor time of the whole run, in the program itself
  double system_s = 0;              // and in the kernel on its behalf
  double run_s = 0;                 // from the exec to the end
  bool stream_matches_log = false;  // the master's bytes are exactly the writes the log saw
  std::string note;
};

AnimationFigures measure_animation(const Subject& subject, const Setup& setup, std::size_t frames_wanted,
                                   double cpu_window_s);

struct StartupFigures {
  Spread milliseconds;  // exec to the complete menu
  Spread peak_kib;      // VmHWM at the menu
  std::size_t failures = 0;
};

// Runs the subjects in turn, `runs` times each, the order rotated from one round to the next so that
// each takes every place equally often; gives their figures in the subjects' order.
std::vector<StartupFigures> measure_startup(const std::vector<Subject>& subjects, const Setup& setup,
                                            int runs);

// The system calls of a program from its exec to the write that completes the menu on the terminal,
// as strace shows them, and the bytes of each of its writes to the terminal up to that one.
struct SystemCalls {
  bool measured = false;
  std::vector<std::string> names;   // in order, the exec first and the menu's write last
  std::vector<std::string> writes;  // what each write to the terminal wrote, in order
  std::string note;
};
SystemCalls system_calls_to_menu(const Subject& subject, const Setup& setup, const std::string& strace);

// The names as a short list: a name that comes several times in a row once, with its count
// ("rt_sigaction ×48").
std::string listed_calls(const std::vector<std::string>& names);

struct LatencyFigures {
  std::optional<Spread> menu_key_us;    // "7" on the menu to "Try again!" on the screen
  std::optional<Spread> prompt_key_us;  // a digit typed at the track prompt to its glyph on the screen
  std::string note;
};

void measure_latency(const Subject& ours, const Subject& peer, const Setup& setup, int rounds,
                     LatencyFigures& ours_figures, LatencyFigures& peer_figures);

}  // namespace bench

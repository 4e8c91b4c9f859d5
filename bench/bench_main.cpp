// zorbl-bench: measures the program beside the peers a user would pick, and prints one table.
//
//   zorbl-bench [--frames N] [--cpu-seconds S] [--startup-runs N] [--rounds N] [--inputs N]
//               [--repetitions N] [--ours PROGRAM] [--ours-animated PROGRAM] [--peer PROGRAM]
//               [--c-peer PROGRAM] [--floor PROGRAM] [--strace PROGRAM] [--synchronised-output]
//
// --ours-animated: the program whose exit screen is measured. Its pictures are told apart by a
// preloaded write log, which a static program does not load; so where zorbl-edit is static, this
// is the same build linked dynamically.
//
// Two peers: the editor itself on ncurses (every figure), and a small C program that draws the same
// title menu on ncurses (the start-up), since the C programs sharing a terminal load no C++ run-time.
//
// The floor of the start-up: a static program that only takes the terminal's keys, writes our own
// start-up bytes as we write them (one write for each of ours, taken from our run under strace) and
// waits for a key. The system calls from the exec to the menu's write come from a run of each
// program under strace (--strace, /usr/bin/strace by default; make bench installs it).
//
// --synchronised-output: the pseudo-terminals answer that they have synchronised output (mode
// 2026), as many terminals do; libvterm, which emulates them, says it does not know the mode.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "bench/file_sync_bench.hpp"
#include "bench/number_scan_bench.hpp"
#include "bench/renderer_bench.hpp"
#include "bench/results_table.hpp"
#include "bench/terminal_bench.hpp"
#include "bench/windows_bench.hpp"

namespace {

using bench::fixed;
using bench::Row;
using bench::Spread;
using bench::Verdict;

// The defaults stand where no option replaces them. cpu_seconds serves two measurements, the
// animation of both programs and the Windows program under wine; repetitions serves the number
// scan and the renderer's timing.
struct Options {
  std::size_t frames = 1000;
  double cpu_seconds = 10;
  int startup_runs = 50;
  int rounds = 200;
  std::size_t inputs = 1'000'000;
  int repetitions = 9;
  // The default paths are macros used as string initialisers, so each must expand to a string
  // literal. The same holds for the sample file and the work directory that main passes on.
  std::string ours = ZORBL_EDIT_BINARY;
  std::string ours_animated = ZORBL_ANIMATED_BINARY;
  std::string peer = ZORBL_PEER_BINARY;
  std::string c_peer = ZORBL_C_PEER_BINARY;
  std::string floor = ZORBL_FLOOR_BINARY;
  // Where this path cannot be executed, the run goes on without the system call figures and
  // without the floor, whose arguments are taken from a traced run.
  std::string strace = "/usr/bin/strace";
  bool synchronised_output = false;
};

// Reads the arguments in two passes, because one option stands alone and the others come as a name
// and a value. A name that matches nothing is passed over together with the argument behind it.
Options options_of(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    // Looked for on its own first: the loop over pairs stops before the last argument, so the flag
    // at the very end would not be seen there.
    if (std::strcmp(argv[i], "--synchronised-output") == 0) options.synchronised_output = true;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--synchronised-output") {
      // The flag has no value, so the step of two must become a step of one. With
      // "--synchronised-output --frames 500", i goes from 1 to 0 and then to 2, where --frames is
      // read; without this the pairs behind the flag would be read shifted by one.
      --i;
      continue;
    }
    const char* value = argv[i + 1];
    if (name == "--frames")
      options.frames = std::strtoul(value, nullptr, 10);
    else if (name == "--cpu-seconds")
      options.cpu_seconds = std::strtod(value, nullptr);
    else if (name == "--startup-runs")
      options.startup_runs = std::atoi(value);
    else if (name == "--rounds")
      options.rounds = std::atoi(value);
    else if (name == "--inputs")
      options.inputs = std::strtoul(value, nullptr, 10);
    else if (name == "--repetitions")
      options.repetitions = std::atoi(value);
    else if (name == "--ours")
      options.ours = value;
    else if (name == "--ours-animated")
      options.ours_animated = value;
    else if (name == "--peer")
      options.peer = value;
    else if (name == "--c-peer")
      options.c_peer = value;
    else if (name == "--floor")
      options.floor = value;
    else if (name == "--strace")
      options.strace = value;
  }
  return options;
}

// Progress goes to standard error, so that standard output holds just the table and its notes and
// can be sent to a file.
void progress(const std::string& what) {
  std::fprintf(stderr, "zorbl-bench: %s\n", what.c_str());
}

// A median with its quartiles: "1.23 (1.10–1.40)".
std::string with_spread(const Spread& s, int decimals) {
  return fixed(s.median, decimals) + " (" + fixed(s.p25, decimals) + "–" + fixed(s.p75, decimals) + ")";
}

// Gives met or not_met and nothing else. A row whose figures are lacking must be given
// Verdict::none by the caller, or it would be judged on numbers that nobody measured.
Verdict verdict_of(bool met) {
  return met ? Verdict::met : Verdict::not_met;
}

// The share with four decimals, so that one miss in a million still shows: 999999 of 1000000 gives
// 99.9999 %. A whole of zero gives 0 rather than a division by zero.
std::string percent(std::size_t part, std::size_t whole) {
  return fixed(whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0, 4) + " %";
}

}  // namespace

// Runs the measurements one after another, adds their rows in the order the table shows them, and
// prints the table only at the end. Later steps use earlier results: the floor needs the writes of
// our traced run, and the memory rows come from the start-up runs.
int main(int argc, char** argv) {
  const Options options = options_of(argc, argv);
  const bench::Subject ours{"zorbl-edit", options.ours};
  // Bears the same name as the subject above, since it stands for the same program in the table;
  // only the path may differ.
  const bench::Subject ours_animated{"zorbl-edit", options.ours_animated};
  const bench::Subject peer{"ncurses peer", options.peer};
  const bench::Subject c_peer{"C peer on ncurses", options.c_peer};
  const bench::Setup setup{ZORBL_WRITE_LOG_SHIM, ZORBL_SAMPLE_CFG, ZORBL_BENCH_WORK,
                           options.synchronised_output};
  std::vector<Row> rows;
  // The working directories of the last run only: each program's bytes and write log stay there.
  std::filesystem::remove_all(setup.work_root);

  // The exit screen runs for a while at the display's pace: both programs at once, each on its own
  // terminal.
  progress("terminal bytes and processor time while the exit screen animates (" +
           std::to_string(options.frames) + " frames)");
  // Index 0 is ours and index 1 the ncurses peer, as in the array of subjects below and in the
  // loop that prints the notes.
  bench::AnimationFigures animation[2];
  {
    const bench::Subject* subjects[2] = {&ours_animated, &peer};
    std::thread threads[2];
    for (int who = 0; who < 2; ++who) {
      // who is captured by value because the loop changes it while the thread runs; the rest is
      // captured by reference and outlives the threads, which are joined below. Each thread writes
      // only its own element of animation, so no lock is needed.
      threads[who] = std::thread([&, who] {
        try {
          animation[who] =
              bench::measure_animation(*subjects[who], setup, options.frames, options.cpu_seconds);
        } catch (const std::exception& e) {
          // An exception that left the thread's function would end the whole program. Kept as a
          // note instead, it becomes the reason in the table, and the other program's figures
          // survive.
          animation[who].note = e.what();
        }
      });
    }
    // Nothing may read animation before both threads have ended, and a std::thread destroyed while
    // still joinable would terminate the program.
    for (auto& t : threads) t.join();
  }
  const auto& ao = animation[0];
  const auto& ap = animation[1];
  // Judged only where both menus were seen: a program that wrote little because its menu did not
  // appear must not win by its few bytes.
  rows.push_back({"Bytes: main menu, from exec on a cleared screen", std::to_string(ao.menu_bytes),
                  std::to_string(ap.menu_bytes), bench::ratio_of(ao.menu_bytes, ap.menu_bytes),
                  "fewer than ncurses",
                  ao.menu_seen && ap.menu_seen ? verdict_of(ao.menu_bytes < ap.menu_bytes) : Verdict::none});
  // Both programs must have reached the exit screen and drawn at least one frame, for the rows
  // below compare means taken over frames.
  const bool exit_screens = ao.exit_screen && ap.exit_screen && ao.frames > 0 && ap.frames > 0;
  if (exit_screens) {
    rows.push_back({"Bytes: exit screen, static part (after the menu)", std::to_string(ao.static_bytes),
                    std::to_string(ap.static_bytes), bench::ratio_of(ao.static_bytes, ap.static_bytes),
                    "fewer than ncurses", verdict_of(ao.static_bytes < ap.static_bytes)});
    // Two conditions at once: a mean of 110 bytes against 130 is met, while 125 against 200 is
    // not, being above 120 although fewer than the peer's. The limit also stands in the target's
    // text, so the two must change together.
    rows.push_back({"Bytes per exit-screen frame, mean of " + std::to_string(ao.frames) + " (max)",
                    fixed(ao.frame_mean_bytes, 1) + " (" + fixed(ao.frame_max_bytes, 0) + ")",
                    fixed(ap.frame_mean_bytes, 1) + " (" + fixed(ap.frame_max_bytes, 0) + ")",
                    bench::ratio_of(ao.frame_mean_bytes, ap.frame_mean_bytes), "fewer than ncurses; ≤ 120",
                    verdict_of(ao.frame_mean_bytes < ap.frame_mean_bytes && ao.frame_mean_bytes <= 120)});
    // No verdict, for this is a yardstick to the row above: at 1.5 bytes a cell, 120 bytes pay for
    // 80 changed cells.
    rows.push_back({"Lower bound: cells that change per frame", fixed(ao.cells_changed, 1),
                    fixed(ap.cells_changed, 1), "–", "1.5 bytes per cell: 120", Verdict::none});
  } else {
    rows.push_back(
        {"Bytes: exit screen (static part, frames)", ao.exit_screen ? "measured" : "n/a: " + ao.note,
         ap.exit_screen ? "measured" : "n/a: " + ap.note, "–", "fewer than ncurses; ≤ 120", Verdict::none});
  }

  // The system calls to the menu's write, and our writes, which the floor makes the same.
  progress("system calls from the exec to the menu's write, under " + options.strace);
  bench::Subject floor{"floor", options.floor};
  // Index 0 is ours, 1 the C program and 2 the floor; the names printed under the table follow the
  // same order.
  bench::SystemCalls calls[3];
  // Asked beforehand, so that a machine without strace gets rows with a reason instead of a failed
  // run.
  const bool traced = access(options.strace.c_str(), X_OK) == 0;
  if (traced) {
    calls[0] = bench::system_calls_to_menu(ours, setup, options.strace);
    calls[1] = bench::system_calls_to_menu(c_peer, setup, options.strace);
  }
  // The floor is told what to write through its arguments, one for each of our writes, so our
  // traced run must come before this. Without that run the floor has nothing to copy and is left
  // out.
  floor.arguments = calls[0].writes;
  if (calls[0].measured) calls[2] = bench::system_calls_to_menu(floor, setup, options.strace);
  // Set after the runs, so that the rows for the system calls and for the floor can give this as
  // their reason.
  if (!traced) calls[0].note = "no " + options.strace + " (make bench installs strace)";

  const bool with_floor = calls[0].measured;
  progress("start-up, " + std::to_string(options.startup_runs) + " runs each of " +
           (with_floor ? "four" : "three") + " programs");
  // The order fixes the indices used from here on: startup[0] is ours, 1 the ncurses peer, 2 the C
  // program and 3 the floor. The floor must stay last, as it is the one that may be absent;
  // startup[3] may be read only under with_floor.
  std::vector<bench::Subject> starting{ours, peer, c_peer};
  if (with_floor) starting.push_back(floor);
  const std::vector<bench::StartupFigures> startup =
      bench::measure_startup(starting, setup, options.startup_runs);
  // The count is asked first, so that a series in which our menu was not timed once cannot be met
  // on a median with nothing behind it.
  rows.push_back({"Start-up: exec to the complete menu, ms", with_spread(startup[0].milliseconds, 2),
                  with_spread(startup[1].milliseconds, 2),
                  bench::ratio_of(startup[0].milliseconds.median, startup[1].milliseconds.median),
                  "faster than ncurses",
                  verdict_of(startup[0].milliseconds.count > 0 &&
                             startup[0].milliseconds.median < startup[1].milliseconds.median)});
  // The same runs: ours against the C program.
  constexpr double c_peer_share = 0.8;
  // With the C program at 5.00 ms, 3.90 ms is met and 4.10 ms is not. The share is written out
  // again in the target's text, which does not follow the constant.
  rows.push_back(
      {"Start-up: exec to the complete menu, ms (peer: a C program on ncurses)",
       with_spread(startup[0].milliseconds, 2), with_spread(startup[2].milliseconds, 2),
       bench::ratio_of(startup[0].milliseconds.median, startup[2].milliseconds.median),
       "≤ 0.8 of the C program's",
       verdict_of(startup[0].milliseconds.count > 0 && startup[2].milliseconds.count > 0 &&
                  startup[0].milliseconds.median <= c_peer_share * startup[2].milliseconds.median)});

  // The same runs: ours against the floor, a program that only writes our bytes.
  constexpr double floor_share = 1.05;
  // The floor does little but write our bytes, so what we take beyond it is our own cost. With the
  // floor at 2.00 ms, 2.05 ms is met and 2.20 ms is not.
  if (with_floor) {
    rows.push_back(
        {"Start-up: exec to the complete menu, ms (peer: the floor, a static program writing our "
         "bytes)",
         with_spread(startup[0].milliseconds, 2), with_spread(startup[3].milliseconds, 2),
         bench::ratio_of(startup[0].milliseconds.median, startup[3].milliseconds.median),
         "≤ 1.05 of the floor's",
         verdict_of(startup[0].milliseconds.count > 0 && startup[3].milliseconds.count > 0 &&
                    startup[0].milliseconds.median <= floor_share * startup[3].milliseconds.median)});
  } else {
    rows.push_back({"Start-up: exec to the complete menu, ms (peer: the floor)", "n/a: " + calls[0].note, "–",
                    "–", "≤ 1.05 of the floor's", Verdict::none});
  }
  // Adds one row that sets our count against another program's. The counts are the sizes of the
  // lists of names, which are printed in full under the table.
  auto calls_row = [&](const std::string& peer_name, const bench::SystemCalls& theirs) {
    const std::string figure = "System calls from the exec to the menu's write (peer: " + peer_name + ")";
    // One side missing is enough to drop the ratio, yet the side that was measured still shows its
    // count.
    if (!calls[0].measured || !theirs.measured) {
      rows.push_back({figure,
                      calls[0].measured ? std::to_string(calls[0].names.size()) : "n/a: " + calls[0].note,
                      theirs.measured ? std::to_string(theirs.names.size()) : "n/a: " + theirs.note, "–",
                      "– (none set)", Verdict::none});
      return;
    }
    rows.push_back({figure, std::to_string(calls[0].names.size()), std::to_string(theirs.names.size()),
                    bench::ratio_of(static_cast<double>(calls[0].names.size()),
                                    static_cast<double>(theirs.names.size())),
                    "– (none set)", Verdict::none});
  };
  calls_row("the C program on ncurses", calls[1]);
  calls_row("the floor", calls[2]);

  progress("keystroke to picture, " + std::to_string(options.rounds) + " rounds each");
  bench::LatencyFigures latency[2];
  // One call measures both programs and fills both results, ours first, in the order in which the
  // subjects are given.
  bench::measure_latency(ours, peer, setup, options.rounds, latency[0], latency[1]);
  // Adds one row for a kind of keystroke. A spread is empty where no figure came out, and then the
  // row keeps what the other side has, without a ratio or a verdict.
  auto latency_row = [&](const std::string& figure, const std::optional<Spread>& o,
                         const std::optional<Spread>& p, const std::string& why_missing) {
    if (!o || !p) {
      rows.push_back({figure, o ? with_spread(*o, 0) : "n/a: " + why_missing, p ? with_spread(*p, 0) : "n/a",
                      "–", "< 1000 µs; faster than ncurses", Verdict::none});
      return;
    }
    // Both the fixed limit and the comparison must hold: 800 µs against 900 is met, 1200 against
    // 3000 is not.
    rows.push_back({figure, with_spread(*o, 0), with_spread(*p, 0), bench::ratio_of(o->median, p->median),
                    "< 1000 µs; faster than ncurses", verdict_of(o->median < 1000 && o->median < p->median)});
  };
  // One reason serves both rows: ours if there is one, otherwise the peer's.
  const std::string latency_note = !latency[0].note.empty() ? latency[0].note : latency[1].note;
  latency_row("Key to picture: \"7\" on the menu → \"Try again!\", µs", latency[0].menu_key_us,
              latency[1].menu_key_us, latency_note);
  latency_row("Key to picture: a digit at the track prompt → its glyph, µs", latency[0].prompt_key_us,
              latency[1].prompt_key_us, latency_note);

  // The verdict rests on our figure alone, against 2 % of a core; the peer's is there for
  // comparison. Frames need not have been counted here, unlike for the rows on bytes per frame.
  if (ao.exit_screen && ap.exit_screen) {
    rows.push_back(
        {"Processor while the exit screen animates " + fixed(ao.cpu_window_s, 0) + " s, % of a core",
         fixed(ao.cpu_percent, 2), fixed(ap.cpu_percent, 2), bench::ratio_of(ao.cpu_percent, ap.cpu_percent),
         "< 2 %", verdict_of(ao.cpu_percent < 2)});
  } else {
    rows.push_back({"Processor while the exit screen animates, % of a core", "n/a: no exit screen", "n/a",
                    "–", "< 2 %", Verdict::none});
  }

  // The Windows program under wine, where the build names one (make bench builds it).
#ifdef ZORBL_WINDOWS_EXE
  progress("the Windows program's exit screen under wine, " + fixed(options.cpu_seconds, 0) + " s");
  bench::WindowsFigures windows;
  try {
    windows = bench::measure_windows_exit_screen(
        {ZORBL_WINE, ZORBL_WINE_PREFIX_TOOL, ZORBL_WINDOWS_EXE, ZORBL_SAMPLE_CFG, ZORBL_BENCH_WORK},
        options.cpu_seconds);
  } catch (const std::exception& e) {
    // A throw leaves windows as it was initialised, so only the reason is added. Trouble with wine
    // then costs this one row and not the figures gathered before it.
    windows.note = e.what();
  }
  if (windows.measured) {
    // Three shares in one cell, because the work of showing the screen is spread over three
    // processes under wine and the program's own share would not tell the whole cost.
    rows.push_back({"Windows under wine: processor while the exit screen animates " +
                        fixed(windows.window_s, 0) + " s, % of a core: program / wineserver / wine's console",
                    fixed(windows.program_percent, 2) + " / " + fixed(windows.wineserver_percent, 2) + " / " +
                        fixed(windows.console_percent, 2),
                    "–", "–", "– (none set)", Verdict::none});
    // KB here means 1000 bytes: 2500 bytes a second are shown as 2.5.
    rows.push_back({"Windows under wine: bytes to the terminal while the exit screen animates, KB/s",
                    fixed(windows.bytes_per_second / 1000, 1), "–", "–", "– (none set)", Verdict::none});
  } else {
    rows.push_back({"Windows under wine: the exit screen", "n/a: " + windows.note, "–", "–", "– (none set)",
                    Verdict::none});
  }
#else
  rows.push_back({"Windows under wine: the exit screen", "n/a: no Windows build (make bench builds one)", "–",
                  "–", "– (none set)", Verdict::none});
#endif

  progress("number scan: Google Benchmark, " + std::to_string(options.repetitions) + " repetitions");
  const bench::ScanTimes scan = bench::time_number_scan(options.repetitions);
  rows.push_back({"Number scan: ns per call, " + std::to_string(scan.texts) + " typed lines (peer: strtod)",
                  with_spread(scan.scan_ns, 1), with_spread(scan.strtod_ns, 1),
                  bench::ratio_of(scan.scan_ns.median, scan.strtod_ns.median), "– (none set)",
                  Verdict::none});

  progress("number scan: agreement on " + std::to_string(options.inputs) + " generated decimals");
  const bench::Agreement agreement = bench::check_number_scan(options.inputs, 20240601u);
  // The counts are compared, not the printed percentage: with ten million inputs a single miss
  // would be printed as 100.0000 % and still be not met.
  rows.push_back(
      {"Number scan agrees with correct rounding, double (" + std::to_string(agreement.inputs) + " inputs)",
       percent(agreement.double_agree, agreement.inputs), "reference: strtod of the kept digits", "–",
       "100 %", verdict_of(agreement.double_agree == agreement.inputs)});
  rows.push_back({"Number scan agrees with correct rounding, single (same inputs)",
                  percent(agreement.single_agree, agreement.inputs), "reference: the double rounded to float",
                  "–", "100 %", verdict_of(agreement.single_agree == agreement.inputs)});

  // The sync that puts an accepted value on the disk before the menu comes back: on a memory file
  // system (/dev/shm) and on the disk that holds the build.
  for (const std::string& parent : {std::string("/dev/shm"), std::string(ZORBL_BENCH_WORK)}) {
    progress("one setting's patch with its data synced, in " + parent);
    // An empty result means that no measurement could be made under this parent; the row then says
    // so and the loop goes on to the next one.
    const std::optional<bench::SyncCost> sync = bench::measure_sync_cost(parent, ZORBL_SAMPLE_CFG, 200);
    if (!sync) {
      rows.push_back({"File: one value written, open to close, µs, in " + parent, "n/a: no directory there",
                      "–", "–", "– (none set)", Verdict::none});
      continue;
    }
    // The peer column is not another program but the same patch without the sync, so the ratio
    // tells what the sync costs. The label names the file system found rather than the path.
    rows.push_back({"File: one value written, open to close with the data synced, µs, " + sync->file_system +
                        " (peer: the same without the sync)",
                    with_spread(sync->patch_us, 0), with_spread(sync->unsynced_us, 0),
                    bench::ratio_of(sync->patch_us.median, sync->unsynced_us.median), "– (none set)",
                    Verdict::none});
  }

  // Taken from the start-up runs above, so no program is started again for the memory.
  rows.push_back({"Peak resident memory at the menu (VmHWM), KiB", with_spread(startup[0].peak_kib, 0),
                  with_spread(startup[1].peak_kib, 0),
                  bench::ratio_of(startup[0].peak_kib.median, startup[1].peak_kib.median), "– (none set)",
                  Verdict::none});
  rows.push_back({"Peak resident memory at the menu (VmHWM), KiB (peer: the C program)",
                  with_spread(startup[0].peak_kib, 0), with_spread(startup[2].peak_kib, 0),
                  bench::ratio_of(startup[0].peak_kib.median, startup[2].peak_kib.median), "– (none set)",
                  Verdict::none});

  progress("renderer: time per picture in this process");
  // Runs the renderer inside this process, with no terminal or child program in the way. Its
  // figures add no row and appear only in the notes under the table.
  const bench::RenderTimes render = bench::time_renderer(options.repetitions);

  // Passed through "%s" because the rows hold percent signs of their own, which printf would take
  // for conversions if the table were the format.
  std::printf("%s", bench::table_of(rows).c_str());

  // What the figures stand on, in a few lines under the table.
  std::printf("\nMedians with the quartiles in brackets. Machine: %ld cores.\n",
              sysconf(_SC_NPROCESSORS_ONLN));
  // Said only where the two paths differ as text; otherwise one program gave all of our figures
  // and there is nothing to tell apart.
  if (ours_animated.path != ours.path)
    std::printf(
        "- zorbl-edit's exit screen (bytes, frames, processor) from %s, the same objects linked to take the "
        "preloaded write log; every other figure from %s\n",
        ours_animated.path.c_str(), ours.path.c_str());
  // Printed for both programs even where a run failed, so that the note kept from an exception or
  // a partial measurement is seen here, behind a semicolon.
  for (int who = 0; who < 2; ++who) {
    const auto& a = animation[who];
    std::printf(
        "- %s: menu picture %ld of the %ld bytes; %zu frames; synchronised-output brackets %.1f bytes per "
        "frame; master stream %s the write log; processor over the whole %.1f s run: %.3f s user, %.3f s "
        "system%s%s\n",
        who == 0 ? "zorbl-edit" : "ncurses peer", a.menu_picture_bytes, a.menu_bytes, a.frames,
        a.sync_bytes_per_frame, a.stream_matches_log ? "matches" : "does not match", a.run_s, a.user_s,
        a.system_s, a.note.empty() ? "" : "; ", a.note.c_str());
  }
  const char* call_names[] = {"zorbl-edit", "C peer", "floor"};
  // A program that was not traced is left out here; the reason is already in its row of the table.
  for (int who = 0; who < 3; ++who) {
    if (calls[who].measured)
      std::printf("- %s's system calls from the exec to the menu's write (%zu): %s\n", call_names[who],
                  calls[who].names.size(), bench::listed_calls(calls[who].names).c_str());
  }
  if (calls[0].measured) {
    std::printf("- zorbl-edit's writes to the terminal up to the menu, which the floor makes the same:");
    // Only the sizes are printed, for the bytes themselves are terminal controls that would act on
    // the reader's screen.
    for (const std::string& bytes : calls[0].writes) std::printf(" %zu", bytes.size());
    std::printf(" bytes\n");
  }
  // In the order of the subjects started. The loop is bounded by the number of results, so the
  // floor's name is reached only when the floor took part.
  const char* startup_names[] = {"zorbl-edit", "ncurses peer", "C peer", "floor"};
  for (std::size_t who = 0; who < startup.size(); ++who) {
    if (startup[who].failures > 0)
      std::printf("- %s: %zu start-ups never showed the menu\n", startup_names[who], startup[who].failures);
  }
  std::printf("- number scan inputs: %zu ties, %zu overflows\n", agreement.ties, agreement.overflows);
  // The strings behind c_str() are temporaries that live until the end of this call. Taking the
  // pointers into variables beforehand would leave them dangling.
  std::printf(
      "- where our time goes, ScreenRenderer::render in this process: %s µs per exit-screen frame (%.1f "
      "bytes), "
      "%s µs for the menu's refusal, %s µs for a picture with nothing changed\n",
      with_spread(render.frame_us, 1).c_str(), render.frame_bytes, with_spread(render.refusal_us, 1).c_str(),
      with_spread(render.unchanged_us, 1).c_str());
  // These frames cost more or fewer bytes than those above by what the terminal does with cells it
  // opens up: where it does not fill them in the wanted colours, the renderer has to write them
  // itself.
  std::printf(
      "- the same exit-screen frames for a terminal that fills new cells in its own colours, which gets "
      "them written: GNU screen without bce %s µs (%.1f bytes), konsole's insert-character %s µs (%.1f "
      "bytes)\n",
      with_spread(render.without_bce_us, 1).c_str(), render.without_bce_bytes,
      with_spread(render.konsole_us, 1).c_str(), render.konsole_bytes);
  for (const auto& m : agreement.mismatches) std::printf("- mismatch: %s\n", m.c_str());
  // The status is 0 whatever the verdicts are, so a script that wants to act on a target not met
  // has to read the table.
  return 0;
}

#pragma once
// A program run on a pseudo-terminal of its own, whose master side feeds an emulated terminal: its
// user types keys, waits until the screen shows what it expects, reads cells, colours and the
// cursor, resizes the window, sends signals, hangs the line up, and reads the exit status, the
// resources the program used and the terminal's modes before and after the run. The one runner of
// the end-to-end tests (through PtySession), the benchmarks and the screenshot tool; it needs
// libvterm and no test framework.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/vterm_screen.hpp"

namespace testing_support {

// Where a standard stream of the program points.
enum class Stream {
  terminal,  // the pseudo-terminal
  pipe,      // a pipe to or from the test (write_input / close_input, standard_output)
  file,      // a file: read from for input, written to for output
  closed,    // none: the program starts without it (`<&-`, `>&-`, `2>&-`)
  // For output: the pseudo-terminal opened by its name for writing only, as `> /dev/tty` opens it.
  terminal_write_only,
};

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  // The program's path; empty, for a test's PtySession: the editor that the tests are built with.
  std::string program;
  std::vector<std::string> arguments;
  // The program's working directory; empty: the caller's own.
  std::filesystem::path working_directory;
  // The program's whole environment. The sanitizers' settings (ASAN_OPTIONS and the like) of the
  // test are passed on as well unless given here.
  std::map<std::string, std::string> environment{{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  Stream input = Stream::terminal;
  std::filesystem::path input_file;  // for Stream::file
  Stream output = Stream::terminal;
  std::filesystem::path output_file;  // for Stream::file
  // Standard error goes to the terminal, or is closed.
  Stream error = Stream::terminal;
  // Whether the pseudo-terminal is the program's controlling terminal (then /dev/tty is it, a
  // resize sends SIGWINCH and a hang-up SIGHUP).
  bool controlling_terminal = true;
  // Signals the program is started with ignored (as nohup or a shell's background job would);
  // every other one has its default action.
  std::vector<int> ignored_signals;
  // Whether the program runs as an ordinary user (nobody) when the test runs as root, so that
  // file permissions apply to it.
  bool unprivileged = false;
  // Whether the emulated terminal answers the program's queries.
  bool answers_queries = true;
  // The sequences (by final byte) after which the emulated terminal leaves new cells in its default
  // colours, to behave as konsole ("@") or GNU screen without bce ("@PJKX"); VtermScreen says more.
  std::string fills_with_default;
  // Whether the program runs as a job of a small job-control shell (below), as the tests need it;
  // otherwise it leads a session of its own on the terminal, started by a single fork as a terminal
  // window starts its shell, so that a benchmark's start-up time counts no shell.
  bool job_control = true;
};

// How the program ended.
struct ExitStatus {
  bool exited = false;  // by exit(); otherwise killed by `signal`
  int code = 0;
  int signal = 0;

  static ExitStatus exit_code(int code) { return {true, code, 0}; }
  static ExitStatus killed_by(int signal) { return {false, 0, signal}; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// How a wait ended: whether what was waited for came, and if not, why, with the screen.
struct WaitResult {
  bool met = false;
  std::string failure;
  explicit operator bool() const { return met; }
};

// The terminal's modes in the form of `stty -g`, so that a failure shows both sides readably.
std::string stty_g(const termios& modes);
// Whether two sets of modes are the same, every flag, control character and speed.
bool same_modes(const termios& a, const termios& b);

class PtyProgram {
 public:
  using Clock = std::chrono::steady_clock;
  using Duration = std::chrono::milliseconds;
  // Generous: a sanitizer build on a busy machine is slow, and a passing wait never waits it out.
  static constexpr Duration default_timeout{20000};

  explicit PtyProgram(PtyOptions options);
  // Kills the program if it still runs, and reaps it.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Just before the program's process was made.
  Clock::time_point started() const { return started_; }
  const VtermScreen& screen() const { return emulator_; }

  // Typing: bytes as the terminal would send them, or keys as the emulated terminal encodes them.
  void send(std::string_view bytes);
  void send_key(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  // Pastes text as the emulated terminal does (VtermScreen::paste).
  void paste(std::string_view text);
  void set_answers_queries(bool answers) { emulator_.set_answers_queries(answers); }
  // Changes the emulated terminal's answers before they are sent (to answer a question as a
  // terminal that libvterm is not would answer it).
  void set_reply_editor(std::function<void(std::string&)> editor) { reply_editor_ = std::move(editor); }

  // Standard input given as a pipe.
  void write_input(std::string_view bytes);
  void close_input();
  // Standard output given as a pipe: closes this end, so that the program's writes fail.
  void close_standard_output();

  // Reads what the program wrote, waiting at most `timeout` for the first bytes; whether any came.
  bool read_output(Duration timeout);
  // Waits, reading the program's output, until `holds` is true of the screen. A failure names
  // `what` and shows the screen.
  WaitResult wait_until(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                        Duration timeout = default_timeout) {
    return wait_for(holds, what, timeout, false);
  }
  // The same, and content too when the program ends first.
  WaitResult wait_until_or_end(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                               Duration timeout = default_timeout) {
    return wait_for(holds, what, timeout, true);
  }
  // Waits until row `row` shows `text` from column `column`.
  WaitResult wait_for_text(int row, int column, std::string_view text, Duration timeout = default_timeout);

  // Waits for the end of the program; std::nullopt when it is still running after `timeout`.
  // Everything it wrote before it ended has reached the screen when this returns.
  std::optional<ExitStatus> wait_exit(Duration timeout = default_timeout);
  // Sends `bytes` again and again, a while apart, until the program ends: for a wait that drops
  // the keys typed during a pause of unknown end (the closing prompt).
  std::optional<ExitStatus> press_until_exit(std::string_view bytes, Duration timeout = default_timeout);
  // Waits until the program is stopped (SIGTSTP, SIGSTOP).
  bool wait_stopped(Duration timeout = default_timeout);
  // Whether the program runs now, neither stopped nor ended: its state is looked at when asked, and
  // an end seen here is kept for wait_exit.
  bool running();
  // Whether the program has ended, looked at now (its last output is taken in by wait_exit).
  bool ended();
  // Whether the program still runs after `look`, its output read meanwhile: for a wait that must
  // not end by itself (a prompt for a key), so that a program which ends a moment after its last
  // picture is caught. A program that waits as it should passes however slow the machine.
  bool keeps_running(Duration look = Duration{250});
  // Reads until everything the program has written so far has reached the screen: for a program
  // that is stopped, its whole last picture.
  void take_all_written();

  // The window's new size: the emulator's screen and the terminal's (TIOCSWINSZ; the kernel sends
  // SIGWINCH to the program).
  void resize(int rows, int columns);
  void send_signal(int signal);
  // Closes the master side: the terminal is gone, as when its window is closed.
  void hang_up();
  // Writes bytes to the terminal as another program would (a shell's message while the editor is
  // stopped), so that a repaint can be told from an unchanged screen.
  void write_to_terminal(std::string_view bytes);

  // The terminal's modes as the pseudo-terminal was created, now, and after the program ended.
  const termios& modes_before() const { return modes_before_; }
  std::optional<termios> modes_now() const;
  // Sets the terminal's modes as another program would (a shell while the editor is stopped).
  void set_modes(const termios& modes);
  const std::optional<termios>& modes_after() const { return modes_after_; }
  // What was sent to the program's terminal and nobody has read: what the shell would read next.
  // Reads it away.
  std::string unread_input();

  // Every byte the program wrote to the terminal, and to a standard output given as a pipe.
  const std::string& terminal_output() const { return terminal_output_; }
  const std::string& standard_output() const { return standard_output_; }
  // The processor time and the other resources the program used, once it has ended.
  const rusage& usage() const { return usage_; }

 private:
  enum class ChildState { running, stopped, ended };

  void start(const PtyOptions& options);
  WaitResult wait_for(const std::function<bool(const VtermScreen&)>& holds, std::string_view what,
                      Duration timeout, bool end_is_enough);
  void take_terminal_bytes(std::string_view bytes);
  void flush_replies();
  void write_master(std::string_view bytes);
  // Looks whether the program has stopped, continued or ended.
  void update_child_state();
  void take_child_status(int status);
  // Once the program has ended: everything it wrote reaches the screen.
  void settle();

  PtyOptions options_;
  VtermScreen emulator_;
  Clock::time_point started_{};
  pid_t pid_ = -1;        // the program
  pid_t shell_pid_ = -1;  // the job-control shell it runs under, if any
  int status_fd_ = -1;    // the shell's news of the program's state
  int master_fd_ = -1;
  int slave_fd_ = -1;  // kept open to read the modes and to write as another program would
  int input_fd_ = -1;
  int output_fd_ = -1;
  termios modes_before_{};
  std::optional<termios> modes_after_;
  ChildState state_ = ChildState::running;
  ExitStatus exit_status_{};
  rusage usage_{};
  bool settled_ = false;
  std::string replies_;  // what the emulated terminal sends, written once it has finished a feed
  std::function<void(std::string&)> reply_editor_;
  std::string terminal_output_;
  std::string standard_output_;
};

}  // namespace testing_support

/*
 * Runs a Windows program under wine on a pseudo-terminal, takes it from its menu to its exit
 * screen and measures what it costs there over a timed window. Each run has a fresh directory and
 * a wine prefix of its own, and the prefix's path then picks this run's wineserver and console out
 * of /proc. Processor times and the byte count are read before and after the window, and the
 * figures come from the differences. A run that stops short of the window returns with measured
 * still false and a note, while a directory or prefix that can't be made throws.
 */
#include "bench/windows_bench.hpp"

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "bench/pty_child.hpp"
#include "bench/screen_checks.hpp"

namespace bench {

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Wine starts slowly, the first time in a prefix most of all.
constexpr milliseconds wine_start{90000};

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The scheduler's time of every thread of a process: wine's processes have several.
std::chrono::nanoseconds threads_processor_time(pid_t pid) {
  std::chrono::nanoseconds total{0};
  std::error_code error;
  // With the error code passed in, a process that has already gone gives an empty listing and so a
  // total of zero, not an exception.
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long on_cpu_ns = 0;
    // The first field of schedstat is the thread's time on the processor in nanoseconds. A thread
    // that ended after the listing has no file to read and adds nothing.
    if (schedstat >> on_cpu_ns) total += std::chrono::nanoseconds(on_cpu_ns);
  }
  return total;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads to the end of the stream because files in /proc report a size of zero. A file that can't
  // be opened gives an empty text.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process of the prefix whose command name begins with `name` (wineserver64, conhost.exe).
std::optional<pid_t> process_in_prefix(const std::string& prefix, const std::string& name) {
  // Entries in environ are separated by zero bytes. With that byte in the search text, the prefix
  // /w/a doesn't match a process that runs in /w/ab.
  const std::string wanted = std::string("WINEPREFIX=") + prefix + '\0';
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    // Only the directories of /proc with all-digit names are processes.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!file_text(entry.path() / "comm").starts_with(name)) continue;
    const std::string environment = file_text(entry.path() / "environ") + '\0';
    if (environment.find(wanted) != std::string::npos) return static_cast<pid_t>(std::stol(pid));
  }
  return std::nullopt;
}

// A wine prefix of this measurement's own, made and removed by the test support's script (which
// also starts and ends its wineserver).
class WinePrefix {
 public:
  WinePrefix(const WindowsSetup& setup, const std::string& directory)
      : setup_(setup), path_file_(directory + "/wine-prefix-path") {
    if (run("create") != 0) throw std::runtime_error("the wine prefix could not be made");
    const std::string lines = file_text(path_file_);
    // Only the first line of the path file is the prefix's path; later lines are ignored.
    path_ = lines.substr(0, lines.find('\n'));
  }
  ~WinePrefix() { run("remove"); }
  // A copy would run the removal a second time for the same prefix.
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;
  const std::string& path() const { return path_; }

 private:
  int run(const std::string& action) const {
    const std::string command = "'" + setup_.prefix_tool + "' " + action + " '" + path_file_ + "' '" +
                                setup_.wine + "' </dev/null >/dev/null 2>&1";
    return std::system(command.c_str());
  }
  // Held by reference and read again by the destructor, so the setup must outlive this object.
  const WindowsSetup& setup_;
  std::string path_file_;
  std::string path_;
};

}  // namespace

WindowsFigures measure_windows_exit_screen(const WindowsSetup& setup, double window_s) {
  WindowsFigures figures;
  fs::create_directories(setup.work_root);
  std::string directory = (fs::path(setup.work_root) / "windows-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so from here on the string holds the real directory
  // name.
  if (!mkdtemp(directory.data())) throw std::runtime_error("mkdtemp " + directory);
  fs::copy_file(setup.sample_cfg, fs::path(directory) / "zorbl.cfg");
  // Declared before the child and therefore destroyed after it, on the early returns too, so the
  // prefix is removed only once the child object is gone.
  const WinePrefix prefix(setup, directory);

  Launch launch;
  launch.argv = {setup.wine, setup.exe};
  launch.directory = directory;
  launch.environment = {"TERM=xterm-256color",
                        "LANG=C.UTF-8",
                        "PATH=/usr/bin:/bin",
                        "HOME=" + directory,
                        "WINEPREFIX=" + prefix.path(),
                        "WINEDEBUG=-all",
                        "WINEDLLOVERRIDES=mscoree,mshtml=;winedbg.exe=d"};
  PtyChild child(launch);
  if (!child.read_until(menu_complete, wine_start)) {
    figures.note = "the menu never showed under wine";
    return figures;
  }
  child.read_until_quiet(milliseconds(500));
  const auto enter = child.send("\r");
  // The exit screen under way, past its first pictures.
  child.read_for_until(enter + milliseconds(3000));
  if (child.closed()) {
    figures.note = "the program ended on leaving the menu";
    return figures;
  }
  const auto server = process_in_prefix(prefix.path(), "wineserver");
  const auto console = process_in_prefix(prefix.path(), "conhost.exe");
  if (!server || !console) {
    figures.note = "wineserver or wine's console not found";
    return figures;
  }

  const auto program_start = threads_processor_time(child.pid());
  const auto server_start = threads_processor_time(*server);
  const auto console_start = threads_processor_time(*console);
  // The output collected so far includes the menu and the first pictures, so the window's share is
  // the growth from this size.
  const std::size_t bytes_start = child.output().size();
  const auto window_start = Clock::now();
  child.read_for_until(window_start +
                       std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window_s)));
  const auto program_end = threads_processor_time(child.pid());
  const auto server_end = threads_processor_time(*server);
  const auto console_end = threads_processor_time(*console);
  const std::size_t bytes_end = child.output().size();
  figures.window_s = seconds(Clock::now() - window_start);

  // Needs figures.window_s set first, since it divides by the measured length and not the
  // requested one. 1.5 s of processor time over a 3 s window gives 50, and several busy threads
  // together can pass 100.
  const auto percent = [&](std::chrono::nanoseconds start, std::chrono::nanoseconds end) {
    return 100.0 * std::chrono::duration<double>(end - start).count() / figures.window_s;
  };
  figures.program_percent = percent(program_start, program_end);
  figures.wineserver_percent = percent(server_start, server_end);
  figures.console_percent = percent(console_start, console_end);
  figures.bytes_per_second = static_cast<double>(bytes_end - bytes_start) / figures.window_s;
  // If the program ended during the window, the figures above stay filled in but measured is
  // false, so check it before using them.
  figures.measured = !child.closed();
  if (child.closed()) figures.note = "the program ended during the window";

  // The key that ends the program goes out after the last reading, so the shutdown isn't counted
  // in the figures.
  child.send("x");
  child.finish(milliseconds(20000));
  std::ofstream(directory + "/terminal.bytes", std::ios::binary) << child.output();
  return figures;
}

}  // namespace bench

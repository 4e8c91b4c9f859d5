/*
 * Runs programs on a pseudo-terminal and measures the bytes and processor time of their animation,
 * their start-up, their system calls up to the menu and their answer to a key. Each measurement
 * makes its own run directory, launches through launch_of and waits for the complete menu before
 * it sends a key. The animation figures join two records of one run, the write log with its times
 * and the bytes read from the master; the log's offsets serve as positions in those bytes only
 * while both totals agree.
 */
#include "bench/terminal_bench.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bench/pty_child.hpp"
#include "bench/screen_checks.hpp"
#include "bench/write_log.hpp"

namespace bench {

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// About a sixtieth of a second. It only sets how long measure_animation waits before giving up; no
// figure is computed from it.
constexpr auto frame_interval = std::chrono::microseconds{16667};
constexpr std::string_view sync_begin = "\x1b[?2026h";
constexpr std::string_view sync_end = "\x1b[?2026l";

// A fresh working directory with the sample configuration file in it.
std::string run_directory(const Setup& setup) {
  fs::create_directories(setup.work_root);
  // mkdtemp replaces the six X's in place, so after the call pattern holds the real directory
  // name. The parent directory has to exist first.
  std::string pattern = (fs::path(setup.work_root) / "run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp " + pattern);
  fs::copy_file(setup.sample_cfg, fs::path(pattern) / "zorbl.cfg");
  return pattern;
}

Launch launch_of(const Subject& subject, const Setup& setup, const std::string& directory,
                 const std::string& write_log = {}) {
  Launch launch;
  launch.synchronised_output = setup.synchronised_output;
  launch.argv = {subject.path};
  launch.argv.insert(launch.argv.end(), subject.arguments.begin(), subject.arguments.end());
  launch.directory = directory;
  launch.environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin",
                        "HOME=" + directory};
  // The shim is preloaded only when a log is asked for, so the start-up, latency and strace runs
  // don't carry its cost or its calls.
  if (!write_log.empty()) {
    launch.environment.push_back("LD_PRELOAD=" + setup.shim);
    launch.environment.push_back(std::string(write_log_variable) + "=" + write_log);
  }
  return launch;
}

Clock::time_point time_of(std::uint64_t ns) {
  // The log's nanoseconds come from the same monotonic clock as Clock, so the result compares
  // directly with the times that send and Clock::now() give.
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
}

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One picture in the terminal's byte stream: where it begins, how long it is, when it was done.
struct Picture {
  // Position in everything the program has written since its start, not within the picture's own
  // write.
  std::size_t offset = 0;
  std::size_t bytes = 0;
  // The time of the picture's last write; an earlier write of the same picture is overwritten.
  Clock::time_point done{};
};

// The pictures of a write log: one per write, or, where the program marks the end of its pictures,
// the writes between two marks.
std::vector<Picture> pictures_of(const std::vector<WriteRecord>& records) {
  // A record of 0 bytes is an end mark, and a single one switches the whole log to grouping by
  // marks. Records of 100, 50, 0, 30, 0 give pictures of 150 bytes at offset 0 and 30 at offset
  // 150; without the marks, 100, 50, 30 give three pictures at 0, 100 and 150.
  const bool marked =
      std::any_of(records.begin(), records.end(), [](const WriteRecord& r) { return r.bytes == 0; });
  std::vector<Picture> pictures;
  Picture current;
  std::size_t offset = 0;
  for (const WriteRecord& record : records) {
    if (record.bytes == 0) {
      // Two marks in a row, or a mark before any output, add no empty picture.
      if (current.bytes > 0) pictures.push_back(current);
      current = Picture{offset, 0, {}};
      continue;
    }
    current.bytes += record.bytes;
    current.done = time_of(record.time_ns);
    offset += record.bytes;
    if (!marked) {
      pictures.push_back(current);
      current = Picture{offset, 0, {}};
    }
  }
  // Bytes after the last mark still count as a picture, so the pictures' sizes add up to every
  // byte logged. An unmarked log has nothing left here.
  if (current.bytes > 0) pictures.push_back(current);
  return pictures;
}

std::size_t count_of(std::string_view haystack, std::string_view needle) {
  std::size_t count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + 1))
    ++count;
  return count;
}

// The bytes of the synchronised-output brackets in a piece of the stream; they are set aside in
// every figure, since they only ask the terminal to show a picture whole.
long brackets_in(std::string_view bytes) {
  // Each bracket is 8 bytes long, so a picture with one pair around it gives 16.
  return static_cast<long>(count_of(bytes, sync_begin) * sync_begin.size() +
                           count_of(bytes, sync_end) * sync_end.size());
}

// What each cell of the emulated screen shows: its text, and its colours where they show.
std::vector<std::string> looks_of(const Screen& screen) {
  std::vector<std::string> looks;
  // Cells are stored row by row, so two results can be compared index by index: row r, column c is
  // at (r - 1) * 80 + c - 1.
  looks.reserve(25 * 80);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::string look = screen.text(row, column);
      const auto background = screen.background(row, column);
      look +=
          "/" + std::to_string(static_cast<int>(background.kind)) + ":" + std::to_string(background.index);
      // A blank shows no foreground colour, so a change of that colour alone must not count as a
      // changed cell. The background was appended first, so look[0] exists even for a cell with
      // empty text.
      if (look[0] != ' ') {
        const auto foreground = screen.foreground(row, column);
        look +=
            "/" + std::to_string(static_cast<int>(foreground.kind)) + ":" + std::to_string(foreground.index);
      }
      looks.push_back(std::move(look));
    }
  }
  return looks;
}

}  // namespace

AnimationFigures measure_animation(const Subject& subject, const Setup& setup, std::size_t frames_wanted,
                                   double cpu_window_s) {
  AnimationFigures figures;
  const std::string directory = run_directory(setup);
  const std::string log = directory + "/writes.log";
  PtyChild child(launch_of(subject, setup, directory, log));

  figures.menu_seen = child.read_until(menu_complete, milliseconds(10000)).has_value();
  if (!figures.menu_seen) {
    figures.note = "the menu never showed";
    return figures;
  }
  // The menu can be complete on the screen before its last bytes arrive, so the rest is collected
  // before counting. menu_bytes thus covers all output since the start, not just the menu's own
  // picture.
  child.read_until_quiet(milliseconds(100));
  figures.menu_bytes = static_cast<long>(child.output().size()) - brackets_in(child.output());

  // Taken just before the write, this time divides the log: pictures done earlier belong to the
  // menu, later ones to the exit screen.
  const auto enter = child.send("\r");
  child.read_for_until(enter + milliseconds(1000));
  // A program that simply quits on Enter has no animation to measure. This has to be known before
  // its processor time is read.
  if (child.closed()) {
    figures.note = "the program ended on leaving the menu: no exit screen";
    child.finish(milliseconds(1000));
    return figures;
  }
  // The processor time over a window in the middle of the animation.
  const auto cpu_start = processor_time(child.pid());
  const auto window_start = Clock::now();
  // Reading goes on during the window; otherwise the pseudo-terminal's buffer could fill and block
  // the program, which would lower its processor time.
  child.read_for_until(window_start + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(cpu_window_s)));
  const auto cpu_end = processor_time(child.pid());
  const auto window_end = Clock::now();
  figures.cpu_window_s = seconds(window_end - window_start);
  // Divides by the time that really passed, not the time asked for. 0.05 s of processor time in a
  // window of 2 s gives 2.5 percent; 100 is one processor kept fully busy.
  figures.cpu_percent = 100.0 * seconds(cpu_end - cpu_start) / figures.cpu_window_s;

  // On until the static picture and the frames wanted are in the log; a loaded machine may keep the
  // display's pace only roughly, so the wait is for the frames, not for a time.
  const auto give_up = enter + 3 * frame_interval * static_cast<long>(frames_wanted + 1) + milliseconds(2000);
  while (!child.closed() && Clock::now() < give_up) {
    child.read_for_until(Clock::now() + milliseconds(200));
    const auto logged_so_far = pictures_of(read_write_log(log));
    const auto after_enter = std::count_if(logged_so_far.begin(), logged_so_far.end(),
                                           [&](const Picture& p) { return p.done >= enter; });
    // Strictly more, because the first picture after Enter is the static one: 300 frames need 301
    // pictures.
    if (static_cast<std::size_t>(after_enter) > frames_wanted) break;
  }
  const auto key = child.send("x");
  child.finish(milliseconds(3000));
  // Runs from just before the fork to the end of finish, so it includes the waits at the menu. The
  // user and system times below also belong to the whole run and are read only after finish, when
  // the usage is filled in.
  figures.run_s = seconds(Clock::now() - child.started());
  const auto timeval_s = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  figures.user_s = timeval_s(child.usage().ru_utime);
  figures.system_s = timeval_s(child.usage().ru_stime);

  // The bytes stay beside the log, for a look at what each program sent.
  std::ofstream(directory + "/terminal.bytes", std::ios::binary) << child.output();
  const std::vector<Picture> pictures = pictures_of(read_write_log(log));
  std::size_t logged = 0;
  for (const Picture& p : pictures) logged += p.bytes;
  const std::string& stream = child.output();
  // Only the lengths are compared. If they differ, as when the terminal turns "\n" into "\r\n",
  // the log's offsets no longer point at the right bytes. The steps below that cut pieces out of
  // the stream are then skipped, and the sizes stay as logged, brackets included.
  figures.stream_matches_log = logged == stream.size();
  if (!figures.stream_matches_log) {
    figures.note = "the master read " + std::to_string(stream.size()) + " bytes, the log saw " +
                   std::to_string(logged) + " written";
  }

  std::size_t first_after_enter = 0;
  while (first_after_enter < pictures.size() && pictures[first_after_enter].done < enter) ++first_after_enter;
  if (first_after_enter > 0)
    figures.menu_picture_bytes = static_cast<long>(pictures[first_after_enter - 1].bytes);
  if (first_after_enter >= pictures.size()) {
    figures.note = "no picture after leaving the menu";
    return figures;
  }
  figures.exit_screen = true;
  const Picture& static_picture = pictures[first_after_enter];
  figures.static_bytes = static_cast<long>(static_picture.bytes);
  if (figures.stream_matches_log)
    figures.static_bytes -=
        brackets_in(std::string_view(stream).substr(static_picture.offset, static_picture.bytes));

  std::vector<Picture> frames;
  for (std::size_t i = first_after_enter + 1; i < pictures.size() && frames.size() < frames_wanted; ++i) {
    // Pictures from the last key onwards belong to the program's ending, not to the animation.
    if (pictures[i].done >= key) break;
    frames.push_back(pictures[i]);
  }
  figures.frames = frames.size();
  if (frames.empty()) return figures;

  // The frames' bytes, and the cells each frame changes on an emulated terminal fed picture by picture.
  Screen replay(25, 80);
  if (figures.stream_matches_log) {
    // The replay must receive the stream from its very first byte and without gaps, since the
    // meaning of later bytes depends on the cursor and colours set before. The first frame is then
    // compared with the static picture.
    replay.feed(std::string_view(stream).substr(0, static_picture.offset + static_picture.bytes));
  }
  std::vector<std::string> before =
      figures.stream_matches_log ? looks_of(replay) : std::vector<std::string>{};
  double total = 0, sync = 0, changed = 0;
  for (const Picture& frame : frames) {
    double brackets = 0;
    if (figures.stream_matches_log) {
      const std::string_view bytes = std::string_view(stream).substr(frame.offset, frame.bytes);
      brackets = static_cast<double>(brackets_in(bytes));
      replay.feed(bytes);
      std::vector<std::string> after = looks_of(replay);
      // Adds 1 for each cell that looks different after the frame. A cell written again with the
      // same look costs bytes but doesn't count.
      for (std::size_t c = 0; c < after.size(); ++c) changed += after[c] != before[c];
      before = std::move(after);
    }
    // Brackets are 0 when the stream and the log disagree, so net is then the logged size. Two
    // frames of 136 and 96 bytes with 16 of brackets each give a mean of 100, a maximum of 120 and
    // 16 sync bytes per frame.
    const double net = static_cast<double>(frame.bytes) - brackets;
    total += net;
    sync += brackets;
    figures.frame_max_bytes = std::max(figures.frame_max_bytes, net);
  }
  const auto n = static_cast<double>(frames.size());
  figures.frame_mean_bytes = total / n;
  figures.sync_bytes_per_frame = sync / n;
  figures.cells_changed = changed / n;
  return figures;
}

namespace {

struct StartupSample {
  // Empty when the menu didn't show in time, which the caller counts as a failure.
  std::optional<double> milliseconds;
  long peak_kib = 0;
};

StartupSample start_once(const Subject& subject, const Setup& setup, const std::string& directory) {
  StartupSample sample;
  PtyChild child(launch_of(subject, setup, directory));
  const auto shown = child.read_until(menu_complete, milliseconds(10000));
  if (!shown) return sample;
  // From just before the fork to the return of the read that completed the menu, so fork and exec
  // are included.
  sample.milliseconds = std::chrono::duration<double, std::milli>(*shown - child.started()).count();
  // Has to be read while the program still waits at its menu: the child's destructor ends the
  // process on return, and its /proc entry goes with it.
  sample.peak_kib = peak_resident_kib(child.pid());
  return sample;
}

}  // namespace

std::vector<StartupFigures> measure_startup(const std::vector<Subject>& subjects, const Setup& setup,
                                            int runs) {
  const std::string directory = run_directory(setup);
  const std::size_t n = subjects.size();
  std::vector<StartupFigures> figures(n);
  std::vector<std::vector<double>> times(n), peaks(n);
  // One warm-up run each, so that all start from a warm page cache.
  for (const Subject& s : subjects) start_once(s, setup, directory);
  for (int run = 0; run < runs; ++run) {
    for (std::size_t place = 0; place < n; ++place) {
      // Rotated, so that a busy moment of the machine falls on all alike.
      const std::size_t which = (static_cast<std::size_t>(run) + place) % n;
      const StartupSample sample = start_once(subjects[which], setup, directory);
      if (!sample.milliseconds) {
        // A failed start adds neither a time nor a peak, so for each subject the samples and the
        // failures add up to runs.
        ++figures[which].failures;
        continue;
      }
      times[which].push_back(*sample.milliseconds);
      peaks[which].push_back(static_cast<double>(sample.peak_kib));
    }
  }
  for (std::size_t who = 0; who < n; ++who) {
    figures[who].milliseconds = spread_of(times[who]);
    figures[who].peak_kib = spread_of(peaks[who]);
  }
  return figures;
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a string as strace -xx writes it: "\x1b\x5b..." between quotes.
std::optional<std::string> strace_bytes(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"') return std::nullopt;
  std::string bytes;
  std::size_t at = 1;
  // Each escape takes four characters. The loop stops at the first thing that isn't one, and that
  // must be the closing quote; a plain or cut-off character makes the whole string nullopt. An
  // empty pair of quotes gives an empty string.
  while (at + 3 < quoted.size() && quoted[at] == '\\' && quoted[at + 1] == 'x') {
    const int high = hex_digit(quoted[at + 2]), low = hex_digit(quoted[at + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
    at += 4;
  }
  if (at >= quoted.size() || quoted[at] != '"') return std::nullopt;
  return bytes;
}

}  // namespace

SystemCalls system_calls_to_menu(const Subject& subject, const Setup& setup, const std::string& strace) {
  SystemCalls calls;
  const std::string directory = run_directory(setup);
  const std::string log = directory + "/strace.log";
  Subject traced = subject;
  traced.path = strace;
  // strace takes the program's place and the subject becomes its argument. -o keeps the trace off
  // the terminal, where it would spoil the menu; -xx writes every string in hex, as strace_bytes
  // needs; -s raises the length at which strings are cut, so that a large write stays whole.
  traced.arguments = {"-o", log, "-xx", "-s", "1000000", "--", subject.path};
  traced.arguments.insert(traced.arguments.end(), subject.arguments.begin(), subject.arguments.end());
  {
    // The child lives in its own block so that strace has ended before its log is opened.
    PtyChild child(launch_of(traced, setup, directory));
    if (!child.read_until(menu_complete, milliseconds(10000))) {
      calls.note = "the menu never showed under strace";
      return calls;
    }
    child.read_until_quiet(milliseconds(100));
    // Enter leaves the menu (ours: to the exit screen), any key ends the program.
    child.send("\r");
    child.read_for_until(Clock::now() + milliseconds(300));
    child.send("x");
    child.finish(milliseconds(3000));
  }
  std::ifstream in(log);
  std::string line;
  bool menu_written = false;
  while (!menu_written && std::getline(in, line)) {
    // A call's line begins with its name and its arguments; signals (---) and the end (+++) are
    // no calls.
    const std::size_t paren = line.find('(');
    if (paren == std::string::npos || paren == 0 || line[0] == '-' || line[0] == '+') continue;
    const std::string name = line.substr(0, paren);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) continue;
    // Counting starts with the execve itself, which becomes the first name in the list.
    if (calls.names.empty() && name != "execve") continue;
    calls.names.push_back(name);
    // Every call is listed by name, but only writes to descriptor 1 have their bytes kept.
    if (name != "write" || line.compare(paren + 1, 3, "1, ") != 0) continue;
    const std::string_view rest = std::string_view(line).substr(paren + 4);
    // In write(1, "\x1b", 1) the parenthesis is at 5 and the opening quote at 9, hence paren + 4.
    // The cut keeps the closing quote. Where no quote is followed by a comma, npos + 1 is 0, the
    // piece is empty and the line is skipped.
    const std::optional<std::string> bytes = strace_bytes(rest.substr(0, rest.find("\", ") + 1));
    if (!bytes) continue;
    calls.writes.push_back(*bytes);
    // The text has to lie within one write. That write is the last call recorded, so names and
    // writes both end with it.
    menu_written = bytes->find(menu_last_text) != std::string::npos;
  }
  if (!menu_written) {
    calls.note = "strace's log shows no write of the menu";
    return calls;
  }
  calls.measured = true;
  return calls;
}

std::string listed_calls(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t at = 0; at < names.size();) {
    // Only neighbours are joined: read, read, read, write becomes "read ×3, write", while read,
    // write, read stays three entries.
    std::size_t same = at + 1;
    while (same < names.size() && names[same] == names[at]) ++same;
    if (!list.empty()) list += ", ";
    list += names[at];
    if (same - at > 1) list += " ×" + std::to_string(same - at);
    at = same;
  }
  return list;
}

namespace {

double microseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// One "7" on the menu: the time to "Try again!", then a key to get the menu back.
std::optional<double> menu_key_round(PtyChild& child) {
  const auto sent = child.send("7");
  const auto shown = child.read_until(menu_refusal_shown, milliseconds(2000));
  if (!shown) return std::nullopt;
  child.send("x");
  // The next round's "7" needs the menu back with row 12 blank. This wait isn't part of the time
  // returned, but its failure discards the sample.
  if (!child.read_until(menu_complete, milliseconds(2000))) return std::nullopt;
  return microseconds_between(sent, *shown);
}

// One digit at the track prompt: the time to its glyph, then Backspace to take it away again.
std::optional<double> prompt_key_round(PtyChild& child) {
  const auto sent = child.send("3");
  const auto shown =
      child.read_until([](const Screen& s) { return typed_at_track_prompt(s) == "3"; }, milliseconds(2000));
  if (!shown) return std::nullopt;
  child.send("\b");
  // The cell must be blank again, or the old "3" would satisfy the next round's wait before the
  // new one was drawn.
  if (!child.read_until([](const Screen& s) { return typed_at_track_prompt(s) == " "; }, milliseconds(2000)))
    return std::nullopt;
  return microseconds_between(sent, *shown);
}

}  // namespace

void measure_latency(const Subject& ours, const Subject& peer, const Setup& setup, int rounds,
                     LatencyFigures& ours_figures, LatencyFigures& peer_figures) {
  const std::string directory = run_directory(setup);
  // Both programs stay running through all rounds, so that their samples can alternate under the
  // same load of the machine.
  PtyChild ours_child(launch_of(ours, setup, directory));
  PtyChild peer_child(launch_of(peer, setup, directory));
  PtyChild* children[2] = {&ours_child, &peer_child};
  LatencyFigures* figures[2] = {&ours_figures, &peer_figures};
  for (int who = 0; who < 2; ++who) {
    if (!children[who]->read_until(menu_complete, milliseconds(10000))) {
      figures[who]->note = "the menu never showed";
      return;
    }
  }

  std::vector<double> samples[2];
  bool ok = true;
  for (int round = 0; round < rounds && ok; ++round) {
    for (int who = 0; who < 2 && ok; ++who) {
      // Even rounds time ours first, odd rounds the peer, so neither always has the first place.
      const int which = (round % 2 == 0) ? who : 1 - who;
      const auto us = menu_key_round(*children[which]);
      if (!us) {
        figures[which]->note = "no refusal after \"7\"";
        // One failure stops the rounds for both, and since ok isn't set again, the prompt rounds
        // below are skipped too. Samples taken before it are still summarised.
        ok = false;
        break;
      }
      samples[which].push_back(*us);
    }
  }
  for (int who = 0; who < 2; ++who) {
    if (!samples[who].empty()) figures[who]->menu_key_us = spread_of(samples[who]);
  }

  // The track editor: "1" on the menu, then digits typed at its prompt.
  bool prompts = true;
  for (int who = 0; who < 2; ++who) {
    children[who]->send("1");
    if (!children[who]->read_until(track_prompt_shown, milliseconds(2000))) {
      figures[who]->note = "no track prompt after \"1\"";
      prompts = false;
    }
  }
  if (!prompts) return;
  // The arrays are used again; without clearing, the menu's times would mix into the prompt's
  // spread.
  samples[0].clear();
  samples[1].clear();
  for (int round = 0; round < rounds && ok; ++round) {
    for (int who = 0; who < 2 && ok; ++who) {
      const int which = (round % 2 == 0) ? who : 1 - who;
      const auto us = prompt_key_round(*children[which]);
      if (!us) {
        figures[which]->note = "the digit typed at the prompt never showed";
        ok = false;
        break;
      }
      samples[which].push_back(*us);
    }
  }
  for (int who = 0; who < 2; ++who) {
    // Without samples the figure is left as the caller passed it.
    if (!samples[who].empty()) figures[who]->prompt_key_us = spread_of(samples[who]);
  }
}

}  // namespace bench

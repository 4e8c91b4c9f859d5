#include "bench/renderer_bench.hpp"

#include <deque>
#include <stdexcept>
#include <vector>

#include "bench/quiet_reporter.hpp"
#include "console/console.hpp"
#include "editor/main_menu.hpp"
#include "host/posix/posix_files.hpp"
#include "host/terminal/screen_renderer.hpp"

namespace bench {

namespace {

// The editor on a host in memory: every picture and frame it presents is kept.
class RecordingDisplay final : public console::Display {
 public:
  void present(const console::ConsoleState& state) override { pictures.push_back(state); }
  void present_frame(const console::ConsoleState& state) override { frames.push_back(state); }
  std::vector<console::ConsoleState> pictures;
  std::vector<console::ConsoleState> frames;
};

// "7", any key, Enter on the menu; then the exit screen finds no key for a few cycles, then one.
class ScriptKeys final : public console::KeySource {
 public:
  std::optional<console::Keystroke> wait_key() override {
    if (typed_.empty()) return std::nullopt;
    const auto key = typed_.front();
    typed_.pop_front();
    return key;
  }
  std::optional<console::Keystroke> ready_key() override {
    if (empty_polls_-- > 0) return std::nullopt;
    return console::Keystroke::character('x');
  }
  bool key_waiting() override { return false; }
  void discard_waiting() override {}
  void pause(std::chrono::milliseconds) override {}

 private:
  std::deque<console::Keystroke> typed_{console::Keystroke::character('7'),
                                        console::Keystroke::character('x'),
                                        console::Keystroke::character('\r')};
  int empty_polls_ = 4;  // the emptying poll, then three cycles of five frames
};

class NoOutput final : public console::StandardOutput {
 public:
  void write(std::string_view) override {}
};

struct EditorPictures {
  console::ConsoleState menu, refusal, exit_static;
  std::vector<console::ConsoleState> frames;
};

EditorPictures editor_pictures() {
  RecordingDisplay display;
  ScriptKeys keys;
  NoOutput out;
  host::PosixFiles files;
  console::Console con(console::HostPorts{display, keys, out, files, console::ConsoleFlags{true, true}});
  con.run([](console::Console& c) { editor::run_main_menu(c); });
  // The pictures: the menu, the refusal, the menu again, the exit screen's static part at its
  // first poll, then one at each later poll and at the end.
  if (display.pictures.size() < 4 || display.frames.size() < 10) throw std::runtime_error("editor pictures");
  return {display.pictures[0], display.pictures[1], display.pictures[3], display.frames};
}

const EditorPictures& pictures() {
  static const EditorPictures p = editor_pictures();
  return p;
}

void render_refusal(benchmark::State& state) {
  host::ScreenRenderer renderer;
  renderer.render(pictures().menu);
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.render(pictures().refusal));
    benchmark::DoNotOptimize(renderer.render(pictures().menu));
  }
  state.SetItemsProcessed(2 * state.iterations());
}

// The renderer for a terminal that fills the cells it makes in its own colours: GNU screen with
// its default `bce off` (every new cell written), konsole (insert-character's cells written).
host::RenderOptions terminal_options(bool erase_fills, bool insert_fills) {
  host::RenderOptions options;
  options.erase_fills_with_background = erase_fills;
  options.insert_fills_with_background = insert_fills;
  return options;
}

void render_frames_on(benchmark::State& state, host::RenderOptions options) {
  host::ScreenRenderer renderer(options);
  renderer.render(pictures().exit_static);
  std::size_t i = 0, bytes = 0;
  for (auto _ : state) {
    // Phases 1 to 5 over and over: the frames of one cycle.
    const std::string out = renderer.render(pictures().frames[i++ % 5]);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void render_frames(benchmark::State& state) {
  render_frames_on(state, {});
}
void render_frames_without_bce(benchmark::State& state) {
  render_frames_on(state, terminal_options(false, false));
}
void render_frames_konsole(benchmark::State& state) {
  render_frames_on(state, terminal_options(true, false));
}

void render_unchanged(benchmark::State& state) {
  host::ScreenRenderer renderer;
  renderer.render(pictures().frames[0]);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(pictures().frames[0]));
}

}  // namespace

RenderTimes time_renderer(int repetitions) {
  pictures();
  benchmark::RegisterBenchmark("refusal", render_refusal)
      ->Repetitions(repetitions)
      ->MinTime(0.05)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame", render_frames)
      ->Repetitions(repetitions)
      ->MinTime(0.05)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame without bce", render_frames_without_bce)
      ->Repetitions(repetitions)
      ->MinTime(0.05)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame konsole", render_frames_konsole)
      ->Repetitions(repetitions)
      ->MinTime(0.05)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("unchanged", render_unchanged)
      ->Repetitions(repetitions)
      ->MinTime(0.05)
      ->Unit(benchmark::kMicrosecond);
  QuietReporter reporter = run_registered_benchmarks();
  RenderTimes times;
  // The refusal's iteration draws two pictures: the refusal and the menu again.
  std::vector<double> refusal = reporter.times["refusal"];
  for (double& t : refusal) t /= 2;
  times.refusal_us = spread_of(refusal);
  times.frame_us = spread_of(reporter.times["frame"]);
  times.unchanged_us = spread_of(reporter.times["unchanged"]);
  times.frame_bytes = reporter.counters["frame/bytes"];
  times.without_bce_us = spread_of(reporter.times["frame without bce"]);
  times.without_bce_bytes = reporter.counters["frame without bce/bytes"];
  times.konsole_us = spread_of(reporter.times["frame konsole"]);
  times.konsole_bytes = reporter.counters["frame konsole/bytes"];
  return times;
}

}  // namespace bench

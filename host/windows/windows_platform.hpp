#pragma once
// The run loop's platform on Windows: which standard handles are the console, the console that
// shows the grid, its input events as keys and resizes, redirected input, the files, and the
// control handler's ends from outside.

#include <deque>
#include <memory>
#include <optional>

#include "host/platform.hpp"
#include "host/windows/console_surface.hpp"
#include "host/windows/end_watch.hpp"
#include "host/windows/pure/break_pairing.hpp"
#include "host/windows/windows_console.hpp"
#include "host/windows/windows_files.hpp"

namespace host {

class WindowsPlatform final : public Platform {
 public:
  // Installs the control handler and the crash filter first, so that an end asked for during the
  // start is recorded, not lost; then takes the console over.
  WindowsPlatform();
  ~WindowsPlatform() override;
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  console::ConsoleFlags flags() const override { return flags_; }
  KeyOrigin key_origin() const override {
    return flags_.input_is_console ? KeyOrigin::whole_keys : KeyOrigin::stream;
  }
  Surface* surface() override { return surface_ ? &*surface_ : nullptr; }
  console::FileHost& files() override { return files_; }

  WaitResult wait(std::optional<Clock::time_point> deadline, Listen listen) override;

  void give_back() override;

 private:
  // Lets time pass until `deadline`, waking only for an end from outside; with a high-resolution
  // timer where the system has one, so that a frame waits its 16.7 ms and not the next tick.
  void sleep_until(Clock::time_point deadline);
  // Takes the keys that the control handler queued and the events the console holds now.
  void take_console_input();
  // Reads redirected input: with `wait`, until some bytes come; without, only those there now.
  WaitResult read_stream(bool wait);

  EndWatch watch_;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE own_output_ = INVALID_HANDLE_VALUE;  // CONOUT$, opened here when standard output is not the console
  console::ConsoleFlags flags_{};
  std::unique_ptr<WindowsConsole> console_;
  std::optional<ConsoleSurface> surface_;
  HANDLE timer_ = nullptr;
  std::deque<WaitResult> taken_;  // what the console reported and the loop has not been told yet
  BreakPairing breaks_;
  bool stream_ended_ = false;
  WindowsFiles files_;
};

}  // namespace host

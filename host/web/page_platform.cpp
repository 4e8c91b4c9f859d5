#include "host/web/page_platform.hpp"

#include "host/run_status_report.hpp"
#include "host/web/page_bridge.hpp"
#include "host/web/pure/browser_keys.hpp"
#include "host/web/pure/page_events.hpp"

namespace host {

namespace {

// The keystrokes of one event of the page; none for a key the PC's queue does not get.
std::vector<console::Keystroke> keystrokes_of(const page::PageEvent& event) {
  if (event.kind == page::PageEvent::Kind::paste) return keystrokes_of_paste(event.text);
  if (event.kind == page::PageEvent::Kind::key) {
    if (auto key = pc_keystroke(key_event_of(event.text))) return {*key};
  }
  return {};
}

// The browser's timers count whole milliseconds; -1 waits for ever.
int milliseconds_left(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  return static_cast<int>(milliseconds_until(*deadline).count());
}

}  // namespace

WaitResult PagePlatform::wait(std::optional<Clock::time_point> deadline, Listen listen) {
  if (listen == Listen::events) {
    // The page has no events but its keys, which stay queued: the time passes on its timers.
    const int left = milliseconds_left(deadline);
    if (left > 0) page::sleep(left);
    return {};
  }
  for (;;) {
    const int left = milliseconds_left(deadline);
    // A deadline that has come only looks: the page gets no turn.
    const page::PageEvent event = left == 0 ? page::poll_event() : page::wait_event(left);
    if (event.kind == page::PageEvent::Kind::none) return {};
    std::vector<console::Keystroke> keys = keystrokes_of(event);
    if (!keys.empty()) return WaitResult::of_keys(std::move(keys));
  }
}

std::unique_ptr<Platform> make_platform() {
  // The run starts when the page has the game's folder (or file) and asks for it.
  page::wait_for_start();
  return std::make_unique<PagePlatform>();
}

void session_ended(int exit_status) {
  page::run_ended(exit_status);
}

}  // namespace host

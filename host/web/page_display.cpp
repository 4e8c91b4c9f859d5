#include "host/web/page_display.hpp"

#include "host/web/page_bridge.hpp"

namespace host {

namespace {

// The widget takes UTF-8 and 24-bit colours, and fills erased cells with the background in force,
// as the renderer counts on.
constexpr RenderOptions widget_options{.utf8 = true, .truecolor = true, .synchronized = false};

}  // namespace

PageDisplay::PageDisplay() : renderer_(widget_options) {}

void PageDisplay::present(const console::ConsoleState& state) {
  const std::string bytes = renderer_.render(state);
  if (!bytes.empty()) page::write_terminal(bytes);
}

void PageDisplay::present_frame(const console::ConsoleState& state) {
  // The browser's next animation frame: the display's own pace, and no work while the tab is hidden.
  do {
    page::next_frame();
  } while (Clock::now() - last_frame_ < frame_interval - frame_jitter);
  last_frame_ = Clock::now();
  present(state);
}

}  // namespace host

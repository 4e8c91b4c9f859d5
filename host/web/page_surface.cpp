#include "host/web/page_surface.hpp"

#include "host/web/page_bridge.hpp"

namespace host {

namespace {

// The widget takes UTF-8 and 24-bit colours, and fills erased cells with the background in force,
// as the renderer counts on.
constexpr RenderOptions widget_options{.utf8 = true, .truecolor = true, .synchronized = false};

}  // namespace

PageSurface::PageSurface() : renderer_(widget_options) {}

bool PageSurface::draw(const console::ConsoleState& state) {
  const std::string bytes = renderer_.render(state);
  if (!bytes.empty()) page::write_terminal(bytes);
  return true;
}

void PageSurface::forget_contents() {
  renderer_.invalidate();
}

}  // namespace host

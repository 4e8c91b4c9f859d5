/*
 * Reduces each picture to its changes and hands them to the page, which is not called without any.
 */
#include "host/web/page_surface.hpp"

#include "host/web/page_bridge.hpp"

namespace host {

bool PageSurface::draw(const console::ConsoleState& state) {
  const std::vector<std::uint16_t> words = changes_.take(state);
  if (!words.empty()) page::paint_cells(words);
  return true;
}

void PageSurface::forget_contents() {
  changes_.forget();
}

}  // namespace host

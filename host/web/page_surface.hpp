#pragma once
// The grid shown in the page's terminal widget: the shared renderer's bytes, one write per picture.

#include "host/platform.hpp"
#include "host/terminal/screen_renderer.hpp"

namespace host {

class PageSurface final : public Surface {
 public:
  PageSurface();
  bool draw(const console::ConsoleState& state) override;
  void forget_contents() override;
  // The widget keeps its 80×25 cells at every window size (the page scales the font).
  void take_new_size() override {}

 private:
  ScreenRenderer renderer_;
};

}  // namespace host

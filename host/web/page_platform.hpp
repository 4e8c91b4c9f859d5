#pragma once
// The page as the run loop's platform: the widget's surface, the page's key presses and pastes as
// PC keystrokes, the game's folder (or file) as the files. A wait gives the page its turn until an
// event came or the deadline passed; nothing spins.

#include "host/platform.hpp"
#include "host/web/page_files.hpp"
#include "host/web/page_surface.hpp"

namespace host {

class PagePlatform final : public Platform {
 public:
  console::ConsoleFlags flags() const override { return {true, true}; }
  KeyOrigin key_origin() const override { return KeyOrigin::whole_keys; }
  Surface* surface() override { return &surface_; }
  console::FileHost& files() override { return files_; }
  WaitResult wait(std::optional<Clock::time_point> deadline, Listen listen) override;
  // The page keeps the last picture; nothing of the browser's was changed.
  void give_back() override {}

 private:
  PageSurface surface_;
  PageFiles files_;
};

}  // namespace host

#pragma once
// The grid shown by the page's cell painter: each picture's changed cells and the cursor, handed
// over in one call (host/web/pure/cell_changes.hpp says how). The terminal renderer's bytes are for
// terminals; the page paints the cells itself.

#include "host/platform.hpp"
#include "host/web/pure/cell_changes.hpp"

namespace host {

class PageSurface final : public Surface {
 public:
  bool draw(const console::ConsoleState& state) override;
  void forget_contents() override;
  // The page keeps its 80×25 cells at every size of its window (it scales the cells).
  void take_new_size() override {}

 private:
  CellChanges changes_;
};

}  // namespace host

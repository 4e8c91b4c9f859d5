#pragma once
// Where the program's time goes when it draws: the renderer's own time per picture, in this
// process, on the pictures the editor really makes (the menu, its refusal, the exit screen's frames).

#include "bench/statistics.hpp"

namespace bench {

struct RenderTimes {
  Spread refusal_us;    // the menu to "Try again!" and back, per picture
  Spread frame_us;      // one frame of the exit screen's border
  Spread unchanged_us;  // a picture with nothing changed (the exit screen's poll between cycles)
  double frame_bytes = 0;
  // The same frames where the terminal fills new cells in its own colours: GNU screen without bce
  // (no erase, insert or delete leaves a cell unwritten), konsole (insert-character's cells).
  Spread without_bce_us;
  double without_bce_bytes = 0;
  Spread konsole_us;
  double konsole_bytes = 0;
};

RenderTimes time_renderer(int repetitions);

}  // namespace bench

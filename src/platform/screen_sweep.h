// The clear and the pictures laid over it. A pass clears the back buffer and then draws its
// room's full-width opaque pictures over it; those are kept back and made in one sweep when
// the pass next touches the buffer: the same arithmetic pixel for pixel, without reading
// back what the clear wrote. When a pass lays the same pictures as the pass before, only
// what was drawn over them since is made again. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/pictures.h"
#include "platform/spans.h"

namespace gfx {

void PendClear(uint32_t colour);
// A draw that can wait for the sweep: a picture as wide as the screen at its stored size,
// unturned, at the top-left corner, every pixel opaque, over the pending clear or earlier
// layers of the same height. True when it was laid.
bool LayLater(const std::shared_ptr<const Pixels>& pic, int x, int y, int dw, int dh,
              double angle, Op op, uint32_t intensity);
// A draw is about to change rows [y0, y1), columns [x0, x1).
void NoteDrawnOver(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Makes what waits; `bb` is the back buffer as it is (null: no screen, the wait is dropped).
void Sweep(uint32_t* bb);
// Forgets what waits and the kept pictures (every sprite is going).
void ForgetScreen();

}  // namespace gfx

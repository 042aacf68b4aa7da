// The pace of presents, for the window. Internal to the platform layer.
#pragma once

namespace gfx {

// Around every present: the wait for its moment, then what vsync leaves to do.
void PaceBeforePresent();
void PaceAfterPresent();
void ResetPacing();  // a pause or a load is no late frame
void UsePresentVsync(bool on);
bool VsyncMustGo();  // vsync kept missing retraces or not waiting

}  // namespace gfx

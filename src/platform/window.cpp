// Platform start and end, the one game window and its events, the screen and its present.
// The back buffer is our own picture in memory; SDL only shows the finished frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/harness_state.h"
#include "platform/keyboard.h"
#include "platform/sound_device.h"
#include "platform/sprites.h"
#include "platform/text.h"
#include "platform/timing.h"
#include "platform/window.h"
#include "platform/platform.h"

namespace {

struct WindowState {
  bool baseStarted = false;
  bool mediaStarted = false;
  bool video = false;  // SDL video and events are up
  SDL_Window* window = nullptr;
  bool virtualWindow = false;  // headless: a window that exists only here
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::u16string caption;
  bool closeAsked = false;
  bool screenOpen = false;
  bool vsyncDropped = false;  // vsync kept missing retraces: our clock paces for good
  SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;  // of the screen texture
  std::vector<uint32_t> backBuffer;
};

WindowState w;
int64_t passes = 0;  // presents since the start, or since the harness was reset

std::string videoError;  // why SDL video did not start

// Mend: when the machine cannot show the game at all, one clear line and exit code 1, rather
// than a program that runs forever unseen.
[[noreturn]] void NoDisplay(const char* what) {
  const std::string why = !videoError.empty() ? videoError : std::string(SDL_GetError());
  std::fprintf(stderr, "quorvel: cannot open the %s: %s\n", what,
               why.empty() ? "no display available" : why.c_str());
  StopPlatform();
  std::exit(1);
}

// Without a display SDL falls back to drivers that show nothing. Unless one was asked for
// by name, that is no display at all.
bool OnlyInvisibleVideo() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && std::strstr(asked, driver) != nullptr) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoError = "no display found (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)";
  return true;
}

// Without a socket to name, the Wayland library can find no compositor and only prints
// a complaint to stderr; it is left out of the drivers SDL tries unless one was asked for.
void SkipUnreachableWayland() {
  const auto absolute = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] == '/';
  };
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((asked != nullptr && asked[0] != '\0') || absolute("XDG_RUNTIME_DIR") || absolute("WAYLAND_DISPLAY")) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (name == nullptr || std::strcmp(name, "wayland") == 0) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}


bool CreateScreenTexture() {
  if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                SCREEN_WIDTH, SCREEN_HEIGHT);
  if (w.texture == nullptr) return false;
  SDL_SetTextureBlendMode(w.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeLinear);
  w.scaleMode = SDL_ScaleModeLinear;
  return true;
}

// Uploads the back buffer and queues its copy; the present itself comes separately.
bool PrepareBackBuffer() {
  if (w.renderer == nullptr || w.texture == nullptr) return false;
  SDL_UpdateTexture(w.texture, nullptr, w.backBuffer.data(), SCREEN_WIDTH * 4);
  // Stretched to the whole client area, whatever its shape, so nothing needs clearing.
  // Unstretched, smoothing would give the same pixels at a far higher cost where the
  // drawing is done in software (no GPU, as under Xvfb).
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(w.renderer, &outW, &outH);
  const SDL_ScaleMode scale =
      outW == SCREEN_WIDTH && outH == SCREEN_HEIGHT ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (scale != w.scaleMode) {
    SDL_SetTextureScaleMode(w.texture, scale);
    w.scaleMode = scale;
  }
  SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
  return true;
}

void ShowBackBuffer() {
  if (PrepareBackBuffer()) SDL_RenderPresent(w.renderer);
}

// Mend: vsync paces only a display that refreshes at exactly 60 Hz; elsewhere (50, 75, 144 Hz,
// or a rate nobody tells, as on Xvfb) it would set the game's speed, so our clock does.
void ChoosePresentMode() {
  if (w.renderer == nullptr) return;
  SDL_DisplayMode mode{};
  const bool sixty = w.window != nullptr && SDL_GetWindowDisplayMode(w.window, &mode) == 0 &&
                     mode.refresh_rate == 60;
  const bool want = sixty && !w.vsyncDropped;
  SDL_RenderSetVSync(w.renderer, want ? 1 : 0);
  SDL_RendererInfo info{};
  const bool on = SDL_GetRendererInfo(w.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // A renderer that keeps vsync against our wish is still paced by our clock.
  gfx::UsePresentVsync(want && on);
}

void CloseScreen() {
  if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
  if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
  w.texture = nullptr;
  w.renderer = nullptr;
  w.screenOpen = false;
  w.backBuffer.clear();
  w.backBuffer.shrink_to_fit();
}

}  // namespace

namespace gfx {
SDL_Window* Window() { return w.window; }
bool VideoStarted() { return w.video; }
uint32_t* BackBufferAsIs() { return w.screenOpen ? w.backBuffer.data() : nullptr; }
uint32_t* BackBuffer() {
  SettleBackBuffer();
  return BackBufferAsIs();
}
const std::u16string& Caption() { return w.caption; }
int64_t PassCount() { return passes; }
void ResetPassCount() { passes = 0; }
}  // namespace gfx

// ---- start and end ----------------------------------------------------------

int StartPlatform(int group) {
  if (group == PLATFORM_BASE) {
    if (w.baseStarted) return 1;
    w.baseStarted = true;
    if (!gfx::Headless()) {
      SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // smooth stretch of the whole frame
      SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
      videoError.clear();
      SkipUnreachableWayland();
      if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        videoError = SDL_GetError();
      } else if (!OnlyInvisibleVideo()) {
        w.video = true;
        // An input method could otherwise swallow letter keys.
        SDL_StopTextInput();
        // Only window, keyboard and quit events matter; the rest would just fill the queue.
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                            SDL_MOUSEWHEEL, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION,
                            SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_DROPFILE, SDL_DROPTEXT,
                            SDL_DROPBEGIN, SDL_DROPCOMPLETE, SDL_MULTIGESTURE}) {
          SDL_EventState(type, SDL_IGNORE);
        }
        gfx::StartKeyboard();
      }
      // Said at once, before a sound is loaded or the score file touched: nothing else
      // the game could do would be seen.
      if (!w.video) NoDisplay("game window");
    }
    gfx::ResetPacing();
    return 1;
  }
  if (group == PLATFORM_MEDIA) {
    if (w.mediaStarted) return 1;
    w.mediaStarted = true;
    PlatformOpenAudio();
    gfx::ClearKeyboard();
    return 1;
  }
  return 0;
}

int StopPlatform() {
  if (w.mediaStarted) PlatformCloseAudio();
  gfx::ReleaseSprites();
  CloseScreen();
  gfx::StopKeyboard();
  if (w.window != nullptr) SDL_DestroyWindow(w.window);
  if (w.video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (w.baseStarted || w.mediaStarted) SDL_Quit();
  w = WindowState{};
  gfx::ClearKeyboard();
  gfx::ResetPacing();
  return 1;
}

// ---- window -----------------------------------------------------------------

int OpenGameWindow(int window, int, int, int width, int height, const Text& caption, int) {
  if (window != 0) return 0;
  if (w.window != nullptr || w.virtualWindow) return 1;  // opened once per run
  if (width <= 0 || height <= 0) {
    width = SCREEN_WIDTH;
    height = SCREEN_HEIGHT;
  }
  w.caption = caption;
  if (gfx::Headless()) {
    w.virtualWindow = true;
    return 1;
  }
  if (!w.video) NoDisplay("game window");
  w.window = SDL_CreateWindow(Utf16ToUtf8(caption).c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
  if (w.window == nullptr) NoDisplay("game window");
  return 1;
}

void SetWindowCaption(int window, const Text& caption) {
  if (window != 0 || (w.window == nullptr && !w.virtualWindow)) return;
  // The play loop sets its caption every pass; the window manager hears only of changes.
  if (caption == w.caption) return;
  w.caption = caption;
  if (w.window != nullptr) SDL_SetWindowTitle(w.window, Utf16ToUtf8(caption).c_str());
}

intptr_t GetNativeWindowHandle(int window) {
  if (window != 0) return 0;
  if (w.window != nullptr) return reinterpret_cast<intptr_t>(w.window);
  return w.virtualWindow ? 1 : 0;
}

int PollWindowEvent() {
  if (w.video) {
    // Drain everything: a close must never wait behind a queue of other events.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        w.closeAsked = true;
      } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        w.closeAsked = true;
      } else if (e.type == SDL_RENDER_DEVICE_RESET && w.renderer != nullptr) {
        CreateScreenTexture();
      } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        ChoosePresentMode();  // another display, perhaps another refresh rate
      }
    }
  }
  const gfx::HarnessState& h = gfx::Harness();
  if (h.closeAtPass >= 0 && passes >= h.closeAtPass) w.closeAsked = true;
  return w.closeAsked ? EVENT_CLOSE_WINDOW : EVENT_NONE;
}

// ---- screen -----------------------------------------------------------------

int OpenScreenInWindow(intptr_t handle, int, int, int, int, int, int, int) {
  gfx::FreeAllSprites();
  const bool valid = handle != 0 && handle == GetNativeWindowHandle(0);
  if (!valid) {
    CloseScreen();
    return 0;
  }
  if (w.window != nullptr && w.renderer == nullptr) {
    w.renderer =
        SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer == nullptr || !CreateScreenTexture()) NoDisplay("screen");
    ChoosePresentMode();
  }
  w.backBuffer.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
  if (!w.screenOpen) ShowBackBuffer();  // black while the pictures load, not garbage
  w.screenOpen = true;
  gfx::ResetPacing();  // the pictures' loading is no late frame
  return 1;
}

void ClearBackBuffer(int32_t rgb) {
  if (!w.screenOpen || gfx::SkipPixels()) return;
  gfx::ClearLater(uint32_t(rgb) & 0xFFFFFFu);
}

void PresentFrame() {
  gfx::SettleBackBuffer();
  // Everything but the present itself is done before the wait, so the frame goes out on time.
  const bool show = w.screenOpen && !gfx::Headless() && PrepareBackBuffer();
  gfx::PaceBeforePresent();
  if (show) SDL_RenderPresent(w.renderer);
  gfx::PaceAfterPresent();
  if (gfx::VsyncMustGo()) {
    w.vsyncDropped = true;
    ChoosePresentMode();
  }
  gfx::HarnessState& h = gfx::Harness();
  ++passes;
  if (h.onPresent) h.onPresent(passes);
}

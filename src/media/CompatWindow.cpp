// sdl12-compat turns every flip, even of a few rows, into a whole frame: a
// copy into its texture, a clear and a copy of that texture into the window
// (stretched, when the window is scaled), and the window sent to the
// display. The game's frame goes into the window's pixels here instead,
// only the rows that changed, scaled by the same nearest sampling, and only
// those rows are sent. The window belongs to SDL 2 behind the compatibility
// layer, reached through the layer's own SDL12COMPAT_GetWindow; without it
// (a real SDL 1.2), without the software renderer, or with a window the
// frame would have to shrink into, the flip stays as it was.
#include "media/CompatWindow.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/FrameDrawing.h"
#include "media/SpriteBlend.h"
#include "media/Video.h"
#include "media/WindowPresenter.h"

namespace {

// The parts of SDL 2's records that are read here (their layout is fixed by
// SDL 2's stable ABI).
struct Sdl2Format {
  Uint32 format;
  void* palette;
  Uint8 bitsPerPixel, bytesPerPixel, padding[2];
  Uint32 rmask, gmask, bmask, amask;
};
struct Sdl2Surface {
  Uint32 flags;
  Sdl2Format* format;
  int w, h, pitch;
  void* pixels;
};
struct Sdl2Rect {
  int x, y, w, h;
};
struct Sdl2RendererInfo {
  const char* name;
  Uint32 flags, formatCount, formats[16];
  int maxW, maxH;
};
constexpr Uint32 Sdl2WindowEvent = 0x200;
constexpr Uint32 Sdl2RenderTargetsReset = 0x2000;
constexpr Uint32 Sdl2RenderDeviceReset = 0x2001;

struct Sdl2Window {
  bool looked = false;
  void* (*getWindow)() = nullptr;
  Sdl2Surface* (*getWindowSurface)(void*) = nullptr;
  int (*updateWindowSurfaceRects)(void*, const Sdl2Rect*, int) = nullptr;
  void* (*getRenderer)(void*) = nullptr;
  int (*getRendererInfo)(void*, Sdl2RendererInfo*) = nullptr;
  void (*addEventWatch)(int (*)(void*, void*), void*) = nullptr;
  void (*delEventWatch)(int (*)(void*, void*), void*) = nullptr;
  bool watching = false;

  bool Usable() const { return getWindowSurface && updateWindowSurfaceRects && getWindow; }
};

Sdl2Window Sdl2;
CWindowPresenter WindowPresenter;
// The window surface the presenter writes into, to notice a new one.
Sdl2Surface* presentedSurface = nullptr;
void* presentedPixels = nullptr;
std::atomic<bool> windowDisturbed{false};
std::vector<Sdl2Rect> sentRects;

template <typename F> void Resolve(void* library, const char* name, F& f)
{
  f = reinterpret_cast<F>(dlsym(library, name));
}

void LookUpSdl2()
{
  if (Sdl2.looked) return;
  Sdl2.looked = true;
  Resolve(RTLD_DEFAULT, "SDL12COMPAT_GetWindow", Sdl2.getWindow);
  if (!Sdl2.getWindow) return;
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!library) return;
  Resolve(library, "SDL_GetWindowSurface", Sdl2.getWindowSurface);
  // A tool preloaded in front of the library (the benchmarks' present
  // probe) is found first; without one the global scope has no such name.
  Resolve(RTLD_DEFAULT, "SDL_UpdateWindowSurfaceRects", Sdl2.updateWindowSurfaceRects);
  if (!Sdl2.updateWindowSurfaceRects) Resolve(library, "SDL_UpdateWindowSurfaceRects", Sdl2.updateWindowSurfaceRects);
  Resolve(library, "SDL_GetRenderer", Sdl2.getRenderer);
  Resolve(library, "SDL_GetRendererInfo", Sdl2.getRendererInfo);
  Resolve(library, "SDL_AddEventWatch", Sdl2.addEventWatch);
  Resolve(library, "SDL_DelEventWatch", Sdl2.delEventWatch);
  // The handle stays open: the library stays loaded for the whole run anyway.
}

// Any change to the window (shown, exposed, resized, moved between
// displays) may have cost it its picture.
int WatchWindow(void*, void* event)
{
  const Uint32 type = *static_cast<const Uint32*>(event);
  if (type == Sdl2WindowEvent || type == Sdl2RenderTargetsReset || type == Sdl2RenderDeviceReset)
    windowDisturbed = true;
  return 0;
}

}  // namespace

void DetachWindow()
{
  SetFramesHeld(false);
  WindowPresenter.Detach();
  presentedSurface = nullptr;
  presentedPixels = nullptr;
}

bool AttachWindow()
{
  DetachWindow();
  if (OpenGlActive() || !ScreenSurface || !IsFrameFormat(ScreenSurface->format)) return false;
  LookUpSdl2();
  if (!Sdl2.Usable()) return false;
  void* window = Sdl2.getWindow();
  if (!window) return false;
  if (Sdl2.getRenderer && Sdl2.getRendererInfo) {
    // Only the software renderer draws into these same pixels.
    void* renderer = Sdl2.getRenderer(window);
    Sdl2RendererInfo info = {};
    if (!renderer || Sdl2.getRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
      return false;
  }
  Sdl2Surface* surface = Sdl2.getWindowSurface(window);
  if (!surface || !surface->pixels || !surface->format) return false;
  const Sdl2Format* f = surface->format;
  if (f->bytesPerPixel != 4 || f->rmask != 0x00FF0000 || f->gmask != 0x0000FF00 || f->bmask != 0x000000FF) return false;
  if (f->amask != 0 && f->amask != 0xFF000000) return false;
  const FitRect picture = LogicalViewport(surface->w, surface->h, ScreenSurface->w, ScreenSurface->h);
  // A stretched picture is sampled nearest only when that is what the
  // compatibility layer was told to do.
  const bool stretched = picture.w != ScreenSurface->w || picture.h != ScreenSurface->h;
  const char* method = getenv("SDL12COMPAT_SCALE_METHOD");
  if (stretched && (!method || std::strcmp(method, "nearest") != 0)) return false;
  const char* logicalMode = getenv("SDL_RENDER_LOGICAL_SIZE_MODE");
  if (logicalMode && *logicalMode && std::strcmp(logicalMode, "letterbox") != 0 && std::strcmp(logicalMode, "0") != 0)
    return false;

  WindowPixels target;
  target.pixels = static_cast<Uint32*>(surface->pixels);
  target.pitch = surface->pitch;
  target.w = surface->w;
  target.h = surface->h;
  target.opaqueByte = f->amask != 0;
  if (!WindowPresenter.Attach(target, picture, ScreenSurface->w, ScreenSurface->h)) return false;
  presentedSurface = surface;
  presentedPixels = surface->pixels;
  SetFramesHeld(true);
  if (Sdl2.addEventWatch && !Sdl2.watching) {
    Sdl2.addEventWatch(WatchWindow, nullptr);
    Sdl2.watching = true;
  }
  windowDisturbed = false;
  return true;
}

bool PresentIntoWindow()
{
  if (!WindowPresenter.Attached() || !ScreenSurface || SDL_MUSTLOCK(ScreenSurface)) return false;
  void* window = Sdl2.getWindow();
  Sdl2Surface* surface = window ? Sdl2.getWindowSurface(window) : nullptr;
  if (!surface) return false;
  if (surface != presentedSurface || surface->pixels != presentedPixels || surface->w != WindowPresenter.window.w ||
      surface->h != WindowPresenter.window.h) {
    // The window has new pixels (resized, or a mode change): start again.
    if (!AttachWindow()) return false;
  }
  if (windowDisturbed.exchange(false) || !FrameCaching) WindowPresenter.Invalidate();
  const std::vector<WindowRect>& rects =
      WindowPresenter.Present(static_cast<const Uint32*>(ScreenSurface->pixels), ScreenSurface->pitch, TilesToCompare());
  if (rects.empty()) return true;
  sentRects.clear();
  for (const WindowRect& r : rects) sentRects.push_back({r.x, r.y, r.w, r.h});
  Sdl2.updateWindowSurfaceRects(window, sentRects.data(), static_cast<int>(sentRects.size()));
  return true;
}

// The wall clock of the first presented frame, for the start-up figures,
void WindowRedrawnElsewhere() { WindowPresenter.Invalidate(); }

void StopWatchingWindow()
{
  if (Sdl2.watching && Sdl2.delEventWatch) Sdl2.delEventWatch(WatchWindow, nullptr);
  Sdl2.watching = false;
}

bool WindowPresentationActive() { return WindowPresenter.Attached(); }

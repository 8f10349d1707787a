// The display: the video mode (the OpenGL presenter, the window presenter
// or a plain flip; the environment switches SDL must see first; starting
// again on the software path when OpenGL turns out to render in software),
// the shared image slots and their loading, and presenting a frame. The
// drawing of a frame is media/FrameDrawing.cpp, decoding the pictures
// media/ImageDecoding.cpp and media/DecodeAhead.cpp.
#include "media/Video.h"

#include <SDL_image.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Platform.h"
#include "media/CompatWindow.h"
#include "media/DecodeAhead.h"
#include "media/FrameDrawing.h"
#include "media/GlPresenter.h"
#include "media/ImageDecoding.h"
#include "media/MyString.h"

const char* const ImageFiles[ImageSlotCount] = {
    "energyhole.png",
    "monster_patrol.png",
    "monster_copter.png",
    "monster_eye.png",
    "monster_blackhole.png",
    "monster_fighter.png",
    "monster_hand.png",
    "monster_stone1.png",
    "monster_stone2.png",
    "monster_turbine.png",
    "monster_ufo.png",
    "monster_wreckage1.png",
    "monster_wreckage2.png",
    "balls.png",
    "vector.png",
    "fb.png",
    "bullets.png",
    "exploision.png",
    "bricks.png",
    "bricksmovbullets.png",
    "bonuses.png",
    "bonuses_small.png",
    "bonuses_aura.png",
    "gamebganims.png",
    "gamewall.png",
    "paddle.png",
    "mainmenubg.jpg",
    "mainmenubg2.jpg",
    "mainmenuicons.png",
    "cursor.png",
    "transp.png",
    "tutorial_dlg.png",
    "sinusstring.png",
};

SurfacePtr Images[ImageSlotCount];
SDL_Surface* ScreenSurface = nullptr;

const int VideoDepths[VideoDepthCount] = {32, 24, 16, 15, 8};

SetVideoModeFn SetVideoModeHook = SDL_SetVideoMode;
DrawSpriteObserver DrawSpriteHook = nullptr;
void (*ImagesLoadedHook)() = nullptr;
void (*ImagesFreedHook)() = nullptr;
bool FrameCaching = true;

namespace {

constexpr int ScreenW = 640;
constexpr int ScreenH = 480;

CGlPresenter GlPresenter;

// The desktop size as SDL saw it before our first mode was set (afterwards
// it reports the mode).
int desktopW = 0;
int desktopH = 0;
// The window scale we put into the environment ourselves; a user's own
// setting is never touched.
bool ownWindowScaling = false;

const char* YesNo(bool b) { return b ? "yes" : "no"; }

void SetDefaultEnv(const char* name, const char* value) { setenv(name, value, 0); }

// The switches of the software path (see PrepareVideoEnvironment).
void SetSoftwarePathEnvironment()
{
  SetDefaultEnv("SDL12COMPAT_OPENGL_SCALING", "0");
  SetDefaultEnv("SDL_RENDER_DRIVER", "software");
  SetDefaultEnv("SDL_FRAMEBUFFER_ACCELERATION", "0");
}

// OpenGL was found to render in software (see OpenGlUnavailable).
bool openGlSoftware = false;
SDL_Surface* windowIcon = nullptr;

void NoteDesktopSize()
{
  if (desktopW > 0) return;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info && info->current_w > 0 && info->current_h > 0) {
    desktopW = info->current_w;
    desktopH = info->current_h;
  }
}

void ChooseWindowScale()
{
  if (!ownWindowScaling) return;
  int scale = Fullscreen ? 1 : WindowScaleFor(desktopW, desktopH);
  if (WindowScaleChoice > 0 && WindowScaleChoice < scale) scale = WindowScaleChoice;
  setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(scale).c_str(), 1);
}

void LogVideoInfo()
{
  char driver[64] = "";
  if (!SDL_VideoDriverName(driver, sizeof(driver))) driver[0] = '\0';
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  SDL_VideoInfo none = {};
  if (!info) info = &none;
  printf("  driver name: %s\n", driver);
  printf("  hardware surfaces: %s\n", YesNo(info->hw_available));
  printf("  window manager available: %s\n", YesNo(info->wm_available));
  printf("  hardware to hardware blits accelerated: %s\n", YesNo(info->blit_hw));
  printf("  hardware to hardware colorkey blits accelerated: %s\n", YesNo(info->blit_hw_CC));
  printf("  hardware to hardware alpha blits: %s\n", YesNo(info->blit_hw_A));
  printf("  software to hardware blits: %s\n", YesNo(info->blit_sw));
  printf("  software to hardware colorkey blits: %s\n", YesNo(info->blit_sw_CC));
  printf("  software to hardware alpha blits: %s\n", YesNo(info->blit_sw_A));
  printf("  color fills accelerated: %s\n", YesNo(info->blit_fill));
  printf("  total video memory: %d Kb\n", static_cast<int>(info->video_mem));
}


// The intro's three pictures, decoded first on the first set-up so that its
// opening picture goes up at once (see media/DecodeAhead.cpp).
const char* const IntroImageFiles[] = {"intro.png", "intro2.png", "sdl_minibox.png"};
bool introAhead = false;

// written where BRIXAR_FIRST_FRAME_MARK says.
void MarkFirstFrame()
{
  static bool marked = false;
  if (marked) return;
  marked = true;
  const char* path = getenv("BRIXAR_FIRST_FRAME_MARK");
  if (!path || !*path) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* f = fopen(path, "w")) {
    fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
    fclose(f);
  }
}

}  // namespace

int WindowScaleFor(int desktopW, int desktopH)
{
  // A window on a desktop much larger than the game gets the largest whole
  // scale that still leaves room for the desktop's panels and the frame, so
  // the pixels stay sharp and the game is not a postage stamp.
  int sx = (desktopW - 64) / ScreenW;
  int sy = (desktopH - 96) / ScreenH;
  int scale = sx < sy ? sx : sy;
  return scale < 1 ? 1 : scale;
}

int LargestWindowScale()
{
  NoteDesktopSize();
  return WindowScaleFor(desktopW, desktopH);
}

void PrepareVideoEnvironment()
{
  // sdl12-compat presents through OpenGL unless told otherwise; on a machine
  // without a GPU that loads a software GL with a thread per core just to
  // copy one small surface. The software path stays software all the way:
  // no GL scaling, the software renderer, and no GL probe behind the window
  // surface (SDL tries a GL context there to see whether it is accelerated).
  // Our own presenter needs that default presentation, so it is left alone
  // in OpenGL mode.
  if (!UseOpenGL) SetSoftwarePathEnvironment();
  // Scaled windows and full screen keep hard pixel edges (nearest, also at
  // a stretch that is no whole multiple, as our OpenGL presenter does); full
  // screen keeps the aspect (sdl12-compat letterboxes the picture).
  SetDefaultEnv("SDL12COMPAT_SCALE_METHOD", "nearest");
  ownWindowScaling = getenv("SDL12COMPAT_WINDOW_SCALING") == nullptr;
}

SDL_Surface* OpenVideoMode(Uint32 flags)
{
  if (DepthIndex < 0) DepthIndex = 4;
  for (int attempt = 0; attempt < VideoDepthCount; ++attempt) {
    DepthIndex %= VideoDepthCount;
    int bpp = VideoDepths[DepthIndex];
    SDL_Surface* surface = SetVideoModeHook(ScreenW, ScreenH, bpp, flags);
    if (surface) return surface;
    printf("Couldn't set %d x %d x %d bpx video mode: %s.\n", ScreenW, ScreenH, bpp,
           SDL_GetError());
    ++DepthIndex;
  }
  return nullptr;
}

bool OpenGlActive() { return GlPresenter.IsOpen(); }

bool OpenGlUnavailable() { return openGlSoftware; }

void SetOpenGlUnavailable(bool unavailable) { openGlSoftware = unavailable; }

bool PresentWaitedForRefresh() { return GlPresenter.IsOpen() && GlPresenter.swapWaited; }

void SetWindowIconImage(SDL_Surface* icon)
{
  windowIcon = icon;
  if (icon) SDL_WM_SetIcon(icon, nullptr);
}

namespace {

// The OpenGL window has shown that the renderer is a software one. Its
// context has loaded that renderer (a thread per core), and the window
// surface of the software path would sit on a GL context too unless the
// switches of the software path are in place before the video starts: so
// the video starts again, with those switches (a user's own settings of
// them still win).
constexpr int VideoRestartAttempts = 30;

void RestartVideoForSoftwarePath()
{
  DetachWindow();
  StopWatchingWindow();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SetSoftwarePathEnvironment();
  // A display with no other client may be starting over just now (a virtual
  // X server resets when its last client leaves, and refuses connections
  // until it is done): try again for a while.
  for (int attempt = 1; SDL_InitSubSystem(SDL_INIT_VIDEO) < 0; ++attempt) {
    if (attempt == VideoRestartAttempts) {
      printf("Couldn't initialize SDL-video: %s\n", SDL_GetError());
      exit(-2);
    }
    SDL_Delay(100);
  }
  if (windowIcon) SDL_WM_SetIcon(windowIcon, nullptr);
  ChooseWindowScale();
}

}  // namespace

void SetupVideo()
{
  Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (Fullscreen) flags |= SDL_FULLSCREEN;

  printf("Requested video flags:\n");
  printf("  glSDL: %s\n", YesNo(UseOpenGL));
  printf("  Fullscreen: %s\n", YesNo(Fullscreen));

  NoteDesktopSize();
  // The old presenter's texture goes while its context still exists.
  GlPresenter.Close();
  DetachWindow();
  ForgetFrames();
  DropHeldDraws();
  ScreenSurface = nullptr;
  ChooseWindowScale();

  if (UseOpenGL && !openGlSoftware) {
    if (DepthIndex < 0) DepthIndex = 4;
    DepthIndex %= VideoDepthCount;
    if (GlPresenter.Open(VideoDepths[DepthIndex], Fullscreen, desktopW, desktopH)) {
      ScreenSurface = GlPresenter.Frame();
      if (IsSoftwareRenderer(GlPresenter.renderer.c_str())) {
        printf("OpenGL renders in software here (%s); using the software path.\n", GlPresenter.renderer.c_str());
        openGlSoftware = true;
        GlPresenter.Close();
        ScreenSurface = nullptr;
        RestartVideoForSoftwarePath();
      }
    } else {
      printf("OpenGL presentation unavailable (%s); using software drawing.\n", SDL_GetError());
    }
  }
  if (!ScreenSurface) {
    ScreenSurface = OpenVideoMode(flags);
    if (!ScreenSurface) exit(1);
  }

  printf("Video mode %d x %d x %d bpx created.\n", ScreenSurface->w, ScreenSurface->h,
         ScreenSurface->format->BitsPerPixel);
  LogVideoInfo();

  SDL_WM_SetCaption("Brikon: Zentra", "Brikon: Zentra");
  SDL_ShowCursor(SDL_DISABLE);
  AttachWindow();

  // Every picture of the table (and the fonts) is decoded side by side; the
  // loads below take them in their order.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  ChooseImageDecoding();
  std::vector<const char*> ahead(FontFiles, FontFiles + FontCount);
  ahead.insert(ahead.end(), ImageFiles, ImageFiles + ImageSlotCount);
  std::vector<const char*> urgent;
  const bool opening = ScreenState == Intro && !introAhead;
  if (opening) {
    introAhead = true;
    urgent.assign(std::begin(IntroImageFiles), std::end(IntroImageFiles));
  }
  DecodeAhead(ahead, urgent);
  // The intro's first picture goes up as soon as its three pictures are
  // decoded, before the fonts, the other pictures, the sounds and the music
  // it has no need of; its first frame then draws the same again. A
  // scripted run starts on a black screen as it always has.
  if (opening && !IsScriptedPlatform()) {
    DrawIntroOpening(PeekDecodedAhead(IntroImageFiles[0]), PeekDecodedAhead(IntroImageFiles[1]),
                     PeekDecodedAhead(IntroImageFiles[2]));
    PresentFrame();
  }

  LoadFonts();
  for (int i = 0; i < ImageSlotCount; ++i) Images[i] = LoadImage(ImageFiles[i]);
  if (ImagesLoadedHook) ImagesLoadedHook();
}

void FreeImages()
{
  if (ImagesFreedHook) ImagesFreedHook();
  StopDecodingAhead();
  for (SurfacePtr& image : Images) image.reset();
  FreeFonts();
}

void ResetVideo()
{
  FreeImages();
  SetupVideo();
}

void PresentFrame()
{
  BeginPresent();
  if (GlPresenter.IsOpen()) {
    GlPresenter.Present();
  } else if (ScreenSurface && !PresentIntoWindow()) {
    SDL_Flip(ScreenSurface);
    // The compatibility layer drew the whole window itself this time.
    WindowRedrawnElsewhere();
  }
  EndPresent();
  MarkFirstFrame();
}

void ShutdownVideo()
{
  StopDecodingAhead();
  StopWatchingWindow();
  DropHeldDraws();
  DetachWindow();
  bool hadPresenter = GlPresenter.IsOpen();
  GlPresenter.Close();
  if (hadPresenter) ScreenSurface = nullptr;
}


SurfacePtr ConvertToDisplayAlpha(SDL_Surface* image)
{
  if (!image) return nullptr;
  if (!GlPresenter.IsOpen()) {
    // An opaque source (the JPEG backdrops) comes back without blending
    // switched on, and such a surface blits nothing onto an 8-bit screen;
    // every image is drawn blended, whatever the screen's depth.
    SurfacePtr converted(SDL_DisplayFormatAlpha(image));
    if (converted) SDL_SetAlpha(converted.get(), SDL_SRCALPHA, 255);
    return converted;
  }
  // The presenter's frame is XRGB8888; images become ARGB8888 like the
  // software path's display format, so blending is the same on both.
  SDL_PixelFormat format = {};
  format.BitsPerPixel = 32;
  format.BytesPerPixel = 4;
  format.Rmask = 0x00FF0000;
  format.Gmask = 0x0000FF00;
  format.Bmask = 0x000000FF;
  format.Amask = 0xFF000000;
  format.Rshift = 16;
  format.Gshift = 8;
  format.Bshift = 0;
  format.Ashift = 24;
  format.alpha = 255;
  SurfacePtr converted(SDL_ConvertSurface(image, &format, SDL_SRCALPHA));
  if (converted) SDL_SetAlpha(converted.get(), SDL_SRCALPHA, 255);
  return converted;
}

void MakeRect(SDL_Rect& rect, int x, int y, int w, int h)
{
  rect.x = static_cast<Sint16>(x);
  rect.y = static_cast<Sint16>(y);
  rect.w = static_cast<Uint16>(w);
  rect.h = static_cast<Uint16>(h);
}

void DimScreen()
{
  SDL_Surface* tile = Images[ImgTransp].get();
  if (!tile) return;
  for (int y = 0; y < ScreenH; y += 120)
    for (int x = 0; x < ScreenW; x += 160) DrawSprite(x, y, tile, nullptr);
}

void DrawIntroOpening(SDL_Surface* frames, SDL_Surface* border, SDL_Surface* badge)
{
  ClearScreen();
  DrawSprite(280, 187, border, nullptr);
  SDL_Rect first;
  MakeRect(first, 0, 0, 64, 64);
  DrawSprite(288, 195, frames, &first);
  DrawSprite(547, 431, badge, nullptr);
}

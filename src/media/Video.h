// The display: video mode, shared image slots and the sprite helpers.
#pragma once

#include <SDL.h>
#include <memory>

// Drops what the drawing code noted about a surface that is about to go.
void ForgetSurface(SDL_Surface* s);

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const
  {
    if (!s) return;
    ForgetSurface(s);
    SDL_FreeSurface(s);
  }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The image slots, in the order SetupVideo loads them.
enum ImageSlot : int {
  ImgEnergyHole,
  ImgMonsterPatrol,
  ImgMonsterCopter,
  ImgMonsterEye,
  ImgMonsterBlackhole,
  ImgMonsterFighter,
  ImgMonsterHand,
  ImgMonsterStone1,
  ImgMonsterStone2,
  ImgMonsterTurbine,
  ImgMonsterUfo,
  ImgMonsterWreckage1,
  ImgMonsterWreckage2,
  ImgBalls,
  ImgVector,
  ImgFireball,
  ImgBullets,
  ImgExploision,
  ImgBricks,
  ImgBricksMovBullets,
  ImgBonuses,
  ImgBonusesSmall,
  ImgBonusesAura,
  ImgGameBgAnims,
  ImgGameWall,
  ImgPaddle,
  ImgMainMenuBg,
  ImgMainMenuBg2,
  ImgMainMenuIcons,
  ImgCursor,
  ImgTransp,
  ImgTutorialDlg,
  ImgSinusString,
  ImageSlotCount
};

extern const char* const ImageFiles[ImageSlotCount];
extern SurfacePtr Images[ImageSlotCount];

// The surface every screen draws into; presented once per frame.
extern SDL_Surface* ScreenSurface;

// Sets the environment switches SDL must see before it starts (the software
// path, window scaling); called once before SDL_Init. Never overrides a
// variable the user set.
void PrepareVideoEnvironment();
// The whole-number window scale used on a desktop of that size (at least 1).
int WindowScaleFor(int desktopW, int desktopH);
// The largest whole window scale this desktop holds; a window takes the
// player's WindowScaleChoice when it is smaller.
int LargestWindowScale();

// Sets the video mode, loads fonts and images. Ends the process with code 1
// when no colour depth works.
void SetupVideo();
// The game keeps its level picture outside the shared slots; these let it
// load the picture with the images and free it before a video reset.
extern void (*ImagesLoadedHook)();
extern void (*ImagesFreedHook)();
void FreeImages();
void ResetVideo();
// Presents ScreenSurface (the OpenGL presenter, the window presenter that
// copies only what changed, or a plain flip).
void PresentFrame();
// Shuts the presenter down (exit handler).
void ShutdownVideo();

// The colour depths SetupVideo tries, indexed by DepthIndex.
constexpr int VideoDepthCount = 5;
extern const int VideoDepths[VideoDepthCount];

// The mode-setting call SetupVideo uses; SDL_SetVideoMode unless a test
// puts a fake in its place.
using SetVideoModeFn = SDL_Surface* (*)(int width, int height, int bpp, Uint32 flags);
extern SetVideoModeFn SetVideoModeHook;

// Tries the colour depths from DepthIndex on (five tries, wrapping around) and
// leaves DepthIndex at the one that worked. Returns nullptr after five failures
// (SetupVideo then ends the process).
SDL_Surface* OpenVideoMode(Uint32 flags);

// True while frames go through our OpenGL presenter.
bool OpenGlActive();
// True once OpenGL was found to render in software on this machine: the
// game then stays on its own software path (asked for OpenGL or not) and
// the options screen says OpenGL is not available here.
bool OpenGlUnavailable();
// Records that finding (SetupVideo does; tests set it themselves).
void SetOpenGlUnavailable(bool unavailable);
// True when the last frame's present waited for the screen's refresh (an
// OpenGL swap with a swap interval of 1): that frame needs no clock pacing.
bool PresentWaitedForRefresh();
// The window icon, set now and again whenever the video is started afresh.
void SetWindowIconImage(SDL_Surface* icon);
// True while sprites are blended by the game's own loop (a 32-bit screen,
// and a library found to blend exactly as that loop does).
bool OwnDrawingActive();
// True while frames go straight into the window's pixels.
bool WindowPresentationActive();
// On in the game: a frame that opens with the last frame's backdrop only puts
// it back where that frame drew over it, and only the rows that changed are
// presented. The frame benchmark turns it off to time frames drawn and
// presented whole.
extern bool FrameCaching;
// While frames go into the window, a frame's draws may be held back until it
// is presented; this makes them now, so that the screen's pixels are the
// frame as drawn so far (for a screenshot).
void FinishDrawing();

SurfacePtr LoadImage(const char* name);
// Converts a decoded image to the format of the screen with per-pixel alpha.
SurfacePtr ConvertToDisplayAlpha(SDL_Surface* image);
void DrawSprite(int x, int y, SDL_Surface* image, const SDL_Rect* source);
// When set, DrawSprite tells it every sprite it is about to blit (position
// already narrowed, source rectangle or nullptr); the frame benchmark records
// a real frame's blits this way. Unset in the game.
using DrawSpriteObserver = void (*)(int x, int y, SDL_Surface* image, const SDL_Rect* source);
extern DrawSpriteObserver DrawSpriteHook;
void MakeRect(SDL_Rect& rect, int x, int y, int w, int h);
void DimScreen();
// Fills the whole screen with black.
void ClearScreen();
// The intro's first picture, as RunIntro draws its first frame (intro.png's
// sheet, the intro2.png border, the sdl_minibox.png badge): SetupVideo puts
// it up before the rest is loaded.
void DrawIntroOpening(SDL_Surface* frames, SDL_Surface* border, SDL_Surface* badge);

// Measures what one real top-menu frame, one dimmed frame and the game's
// heaviest frame cost on the software path under the dummy driver, four ways:
//   cached   - the frame as the game runs it: the backdrop only put back
//              where the last frame drew over it, only changed rows presented;
//   whole    - the same frame drawn and presented whole (FrameCaching off);
//   floor    - the bare floor: exactly the blits the game's frame made
//              (recorded from it) replayed through the game's own DrawSprite,
//              whole, with nothing of the game's logic around them;
//   SDL      - the same blits with plain SDL_BlitSurface calls and SDL_Flip,
//              as the game drew and presented before it blended by itself.
// whole / floor is what the engine's own work (menu logic, text layout, the
// scroller's wave) costs on top of the blitting; cached / SDL what a frame
// costs now against plain SDL. Then the same in a 2x window, where the game
// scales its changed rows itself and SDL_Flip has the compatibility layer
// stretch the whole frame.
//
//   brixar-bench-frames [PACK] [FRAMES]
//
// PACK defaults to the build's res/brixar.pak; whatever it lacks is stood in
// for by generated surfaces of the same sizes.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "monsters/Monster.h"
#include "objects/Anomaly.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"
#include "media/ResourcePack.h"
#include "media/SinusString.h"
#include "media/Video.h"

namespace {

constexpr int WarmUpFrames = 50;
constexpr uint32_t FrameStepMs = 17;

double CpuMicros()
{
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double Median(std::vector<double>& times)
{
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// One blit as DrawSprite made it.
struct Blit {
  SDL_Surface* image;
  SDL_Rect source;
  bool whole;
  Sint16 x, y;
};
using Frame = std::vector<Blit>;

Frame* recording = nullptr;

void RecordBlit(int x, int y, SDL_Surface* image, const SDL_Rect* source)
{
  Blit b = {image, {0, 0, 0, 0}, source == nullptr, static_cast<Sint16>(x), static_cast<Sint16>(y)};
  if (source) b.source = *source;
  recording->push_back(b);
}

// Frame k of every way takes its turn before frame k + 1 of any, so a busy
// machine slows all alike; the first frames warm the caches up.
std::vector<double> MedianMicros(int frames, const std::vector<std::function<void(int)>>& ways)
{
  std::vector<std::vector<double>> times(ways.size());
  for (auto& t : times) t.reserve(frames);
  for (int k = 0; k < WarmUpFrames + frames; ++k) {
    for (size_t w = 0; w < ways.size(); ++w) {
      double start = CpuMicros();
      ways[w](k);
      double end = CpuMicros();
      if (k >= WarmUpFrames) times[w].push_back(end - start);
    }
  }
  std::vector<double> medians;
  for (auto& t : times) medians.push_back(Median(t));
  return medians;
}

SurfacePtr Generated(int w, int h, Uint8 alpha)
{
  SurfacePtr raw(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, w, h, 32, 0x00FF0000, 0x0000FF00,
                                      0x000000FF, 0xFF000000));
  SDL_FillRect(raw.get(), nullptr, SDL_MapRGBA(raw->format, 90, 140, 200, alpha));
  return ConvertToDisplayAlpha(raw.get());
}

// The scroller's place in its text; frames started from the same place
// with the clock stepping alike draw the same dots.
struct ScrollerPlace {
  int32_t phase;
  double scrollX;
  int32_t firstVisible;
};
ScrollerPlace SaveScroller() { return {SinusString.phase, SinusString.scrollX, SinusString.firstVisible}; }
void RestoreScroller(const ScrollerPlace& p)
{
  SinusString.phase = p.phase;
  SinusString.scrollX = p.scrollX;
  SinusString.firstVisible = p.firstVisible;
}

// The game's frame: the menu, dimmed or not, and the pointer as the frame
// loop draws it, then the flip.
void GameFrame(bool dimmed)
{
  AdvanceFrameClock(FrameStepMs);
  MainMenu.MenuFrame();
  if (dimmed) DimScreen();
  DrawSprite(MouseX - 8, MouseY, Images[ImgCursor].get(), nullptr);
  PresentFrame();
}

// Records count frames from where the scroller is; places, when given,
// gets the scroller's place before each of them.
std::vector<Frame> RecordFrames(bool dimmed, int count, std::vector<ScrollerPlace>* places = nullptr)
{
  std::vector<Frame> frames(count);
  for (Frame& f : frames) {
    if (places) places->push_back(SaveScroller());
    f.reserve(2048);
    recording = &f;
    DrawSpriteHook = RecordBlit;
    GameFrame(dimmed);
    DrawSpriteHook = nullptr;
  }
  return frames;
}

void ReplayWithSdl(const Frame& frame)
{
  for (const Blit& b : frame) {
    SDL_Rect dst = {b.x, b.y, 0, 0};
    SDL_Rect src = b.source;
    SDL_BlitSurface(b.image, b.whole ? nullptr : &src, ScreenSurface, &dst);
  }
  SDL_Flip(ScreenSurface);
}

void ReplayWithOwnBlits(const Frame& frame)
{
  FrameCaching = false;
  for (const Blit& b : frame) DrawSprite(b.x, b.y, b.image, b.whole ? nullptr : &b.source);
  PresentFrame();
  FrameCaching = true;
}

// The game's frame drawn and presented whole.
template <typename F> void Whole(F frame)
{
  FrameCaching = false;
  frame();
  FrameCaching = true;
}

// ---------------------------------------------------------------- the game's heaviest frame

// Everything the rules allow on the screen at once: a full field of 143 bricks
// with their hit flashes, ten balls, a column of capsules, twenty shots, the
// explosions of a bomb chain, twenty monsters, two anomalies, every HUD
// indicator and a message. Each timed
// frame starts from this same state, so every frame draws the same.
struct GameScene {
  std::vector<Brick> bricks;
  std::vector<Ball> balls;
  std::vector<Capsule> capsules;
  std::vector<Shot> shots;
  std::vector<Explosion> explosions;
  std::vector<CannonShot> cannonShots;
  std::vector<int32_t> stack;
  std::vector<Monster> monsters;
  std::vector<Anomaly> anomalies;
};

GameScene HeaviestScene()
{
  GameScene scene;
  for (int r = 0; r < FieldRows; ++r)
    for (int c = 0; c < FieldColumns; ++c) {
      Brick b;
      b.x = FieldLeft + 20 * c;
      b.y = FieldTop + 30 * r;
      b.kind = static_cast<uint8_t>(1 + (r * FieldColumns + c) % 80);
      b.flashColumn = (r + c) % 2;
      b.flashFrame = (r * 3 + c) % 10;
      scene.bricks.push_back(b);
    }
  for (int i = 0; i < 10; ++i) {
    Ball b;
    b.x = 340 + 20 * i;
    b.y = 110 + 31 * i;
    b.sizeClass = i % 5;
    b.angle = 200 + 15 * i;
    b.speed = 2.0;
    scene.balls.push_back(b);
  }
  for (int i = 0; i < 20; ++i) {
    Capsule c;
    c.kind = i % 15;
    c.frame = i % 15;
    c.x = c.drawX = 330 + 12 * i;
    c.baseY = c.drawY = 95 + 17 * i;
    scene.capsules.push_back(c);
  }
  for (int i = 0; i < 20; ++i) {
    Shot s;
    s.kind = i % 3;
    s.x = i % 3 == 0 ? 320 : 330 + 12 * i;
    s.y = 100 + 16 * i;
    s.length = 577 - 320;
    scene.shots.push_back(s);
  }
  for (int i = 0; i < 30; ++i) {
    Explosion e;
    e.x = 40 + 19 * i;
    e.y = 95 + 11 * i;
    e.kind = i % 4;
    e.frame = i % 9;
    scene.explosions.push_back(e);
  }
  for (int i = 0; i < 10; ++i) {
    CannonShot s;
    s.kind = i % 2;
    s.x = 330 + 20 * i;
    s.y = 120 + 28 * i;
    scene.cannonShots.push_back(s);
  }
  scene.stack = {3, 7, 12, 1, 8};
  // Twenty monsters of the roaming kinds and two anomalies, made by the game's
  // own constructors.
  TutorialHints = false;
  Monsters.ClearMonsters();
  for (int i = 0; i < 20; ++i) Monsters.AddMonster(60 + 26 * i, 100 + (i * 37) % 300, 1 + i % 9);
  scene.monsters = Monsters.monsters;
  Anomalies.ClearAnomalies();
  Anomalies.AddAnomaly();
  Anomalies.AddAnomaly();
  scene.anomalies = Anomalies.anomalies;
  return scene;
}

void SetScene(const GameScene& scene)
{
  CBrixarGame& g = BrixarGame;
  g.bricks = scene.bricks;
  g.cannonShots = scene.cannonShots;
  g.levelKind = NormalLevel;
  g.level = 7;
  g.score = 1234567;
  g.lives = 5;
  g.paddleSize = 3;
  g.paddleY = 200;
  g.paddleX = PaddleHomeX;
  g.paddleMode = LaserGun;
  g.shotsLeft = 40;
  g.forceField = true;
  g.forceFieldSeconds = 25;
  g.slowDown = true;
  g.slowDownSeconds = 12;
  g.inverted = true;
  g.invertedSeconds = 3;
  g.paddleFree = false;
  g.frozenSeconds = 2;
  g.comboCount = 0;
  Balls.balls = scene.balls;
  Balls.mode = Fire;
  Balls.modeSeconds = 6;
  Bonuses.capsules = scene.capsules;
  Bonuses.bonusStack = scene.stack;
  Bonuses.selected = 1;
  Bullets.shots = scene.shots;
  for (Shot& s : Bullets.shots) s.birthTime = GetTicks();
  Explosions.explosions = scene.explosions;
  Monsters.monsters = scene.monsters;
  Anomalies.anomalies = scene.anomalies;
  Messages.ClearMessages();
  Messages.AddMessage("bricks destructor");
  Messages.AddMessage("combos %d", 12);
}

// One game frame as the frame loop runs it: the game's tick (its drawing and
// its brick pass; the phase decides whether a dialog dims it), the pointer
// and the flip.
void GameSceneFrame(const GameScene& scene, bool dimmed)
{
  AdvanceFrameClock(FrameStepMs);
  SetScene(scene);
  BrixarGame.phase = dimmed ? Paused : -1;
  BrixarGame.GameTick();
  if (dimmed) DrawSprite(MouseX - 8, MouseY, Images[ImgCursor].get(), nullptr);
  PresentFrame();
}

struct FrameCost {
  double cached, whole, floor, sdl;
  double blitsPerFrame;
  bool sameAgain;
};

// Every way draws frame k in turn k: frame(k) makes the engine's frame k.
FrameCost Timed(int frames, const std::vector<Frame>& recorded, const std::function<void(int)>& frame)
{
  double blits = 0;
  for (const Frame& f : recorded) blits += static_cast<double>(f.size());
  const std::vector<double> m = MedianMicros(
      frames, {[&](int k) { frame(k); }, [&](int k) { Whole([&] { frame(k); }); },
               [&recorded](int k) { ReplayWithOwnBlits(recorded[k]); }, [&recorded](int k) { ReplayWithSdl(recorded[k]); }});
  return {m[0], m[1], m[2], m[3], blits / static_cast<double>(recorded.size()), true};
}

FrameCost MeasureGame(const GameScene& scene, bool dimmed, int frames)
{
  // Each way draws the same scene once per turn: a turn of four frames needs
  // four recorded frames, all alike.
  const int total = WarmUpFrames + frames;
  std::vector<Frame> recorded(total);
  for (Frame& f : recorded) {
    f.reserve(4096);
    recording = &f;
    DrawSpriteHook = RecordBlit;
    GameSceneFrame(scene, dimmed);
    DrawSpriteHook = nullptr;
  }
  bool same = true;
  for (int k = 1; k < total && same; ++k) same = recorded[k].size() == recorded[0].size();
  FrameCost cost = Timed(frames, recorded, [&](int) { GameSceneFrame(scene, dimmed); });
  cost.sameAgain = same;
  return cost;
}

FrameCost Measure(bool dimmed, int frames, const ScrollerPlace& start)
{
  const int total = WarmUpFrames + frames;
  RestoreScroller(start);
  std::vector<ScrollerPlace> places;
  const std::vector<Frame> recorded = RecordFrames(dimmed, total, &places);
  // From the same place the frames come out the same: the floors replay
  // exactly what the timed engine frames draw, each way frame k in turn k.
  RestoreScroller(start);
  const std::vector<Frame> again = RecordFrames(dimmed, 3);
  bool same = true;
  for (int k = 0; k < 3; ++k) {
    same = same && again[k].size() == recorded[k].size();
    for (size_t i = 0; same && i < again[k].size(); ++i)
      same = again[k][i].x == recorded[k][i].x && again[k][i].y == recorded[k][i].y &&
             again[k][i].image == recorded[k][i].image;
  }
  FrameCost cost = Timed(frames, recorded, [dimmed, &places](int k) {
    RestoreScroller(places[k]);
    GameFrame(dimmed);
  });
  cost.sameAgain = same;
  return cost;
}

void PrintCost(const char* label, const FrameCost& c)
{
  printf("%-36s %7.3f %7.3f %7.3f %7.3f ms %6.2f %6.2f %8.1f\n", label, c.cached / 1000, c.whole / 1000,
         c.floor / 1000, c.sdl / 1000, c.whole / c.floor, c.cached / c.sdl, c.blitsPerFrame);
}

void PrintHeading(int frames)
{
  printf("median CPU time over %d frames          cached   whole   floor     SDL     "
         "whole/floor cached/SDL blits\n",
         frames);
}

}  // namespace

int main(int argc, char** argv)
{
  const char* pack = argc > 1 ? argv[1] : BRIXAR_BINARY_DIR "/res/brixar.pak";
  const int frames = argc > 2 ? std::max(1000, atoi(argv[2])) : 1000;

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  UseOpenGL = false;
  Fullscreen = false;
  DepthIndex = 0;
  PrepareVideoEnvironment();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    printf("SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  int numKeys = 0;
  GetKeyState(&numKeys);
  CreateKeyArrays(numKeys);
  FillTrigTables();
  // A clock that only moves a frame's step at a time.
  StartScriptedPlatform();
  FrameScale = 1.0;

  const bool fromPack = ResourcePack.Open(pack);
  SetupVideo();
  // Whatever the pack lacks is stood in for by a surface of the same size.
  int generated = 0;
  auto standIn = [&generated](ImageSlot slot, int w, int h, Uint8 alpha) {
    if (Images[slot]) return;
    Images[slot] = Generated(w, h, alpha);
    ++generated;
  };
  standIn(ImgMainMenuBg, 640, 480, 255);
  standIn(ImgMainMenuIcons, 496, 29 * 10, 255);
  standIn(ImgSinusString, 6, 12, 200);
  standIn(ImgCursor, 24, 24, 220);
  standIn(ImgTransp, 160, 120, 128);

  // The pointer rests on the first button, as it does while one idles in the menu.
  MouseX = TopMenuItemX + 100;
  MouseY = TopMenuItemY + 10;
  // Let the scroller's text run in until it fills the screen.
  for (int k = 0; k < 700; ++k) GameFrame(false);
  const ScrollerPlace start = SaveScroller();

  const FrameCost menu = Measure(false, frames, start);
  const FrameCost dim = Measure(true, frames, start);

  printf("\nFrame cost, software path, dummy driver, %d x %d x %d, %s%s; %s, %s\n", ScreenSurface->w,
         ScreenSurface->h, ScreenSurface->format->BitsPerPixel,
         fromPack ? "images from the pack" : "no pack",
         generated ? " (some images generated)" : "",
         OwnDrawingActive() ? "own blending" : "SDL blending (own blending refused)",
         WindowPresentationActive() ? "window presenter" : "SDL_Flip");
  PrintHeading(frames);
  PrintCost("top menu (MenuFrame + pointer)", menu);
  PrintCost("dimmed (MenuFrame + DimScreen + ptr)", dim);
  if (!menu.sameAgain || !dim.sameAgain)
    printf("warning: the frames did not repeat, the floor is only approximate\n");

  // The game's heaviest frame, plain and under the pause dialog.
  MainMenu.screen = TopMenu;
  const GameScene scene = HeaviestScene();
  BrixarGame.LoadBackground();
  DialogButtonHook = MenuButton;
  const FrameCost game = MeasureGame(scene, false, frames);
  const FrameCost paused = MeasureGame(scene, true, frames);
  PrintCost("game, heaviest frame", game);
  PrintCost("game, same frame under the pause", paused);
  if (!game.sameAgain || !paused.sameAgain)
    printf("warning: the game frames did not repeat, the floor is only approximate\n");

  // The same in a 2x window: the compatibility layer makes the window twice
  // the size; the game scales its changed rows into it, SDL_Flip has the
  // layer stretch the whole frame.
  setenv("SDL12COMPAT_WINDOW_SCALING", "2", 1);
  ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
  if (!ScreenSurface) {
    printf("no 2x window: %s\n", SDL_GetError());
  } else {
    MainMenu.screen = TopMenu;
    for (int k = 0; k < 10; ++k) GameFrame(false);
    const FrameCost menu2 = Measure(false, frames, start);
    MainMenu.screen = TopMenu;
    const FrameCost game2 = MeasureGame(scene, false, frames);
    printf("\n2x window, %s\n", WindowPresentationActive() ? "window presenter scaling by itself" : "SDL_Flip");
    PrintHeading(frames);
    PrintCost("top menu, 2x window", menu2);
    PrintCost("game, heaviest frame, 2x window", game2);
    printf("2x against 1x: top menu %.2f, heaviest game frame %.2f (cached)\n", menu2.cached / menu.cached,
           game2.cached / game.cached);
  }

  FreeImages();
  FreeKeyArrays();
  SDL_Quit();
  return 0;
}

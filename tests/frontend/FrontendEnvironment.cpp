// A real (dummy-driver) screen for the front-end tests, so every widget draws
// into a surface exactly as it does in the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "media/Video.h"

namespace {

class FrontendEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    ASSERT_NE(ScreenSurface, nullptr) << SDL_GetError();
    int numKeys = 0;
    SDL_GetKeyState(&numKeys);
    CreateKeyArrays(numKeys);
    // The virtual clock and kept keyboard of scripted runs: nothing here
    // depends on how fast the machine is, and tests can hold keys down.
    StartScriptedPlatform();
    FillTrigTables();
  }

  void TearDown() override
  {
    FreeKeyArrays();
    ScreenSurface = nullptr;
    SDL_Quit();
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new FrontendEnvironment);

}  // namespace

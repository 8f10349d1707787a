// The script parser: a scripted run's or a recording's text. A script that
// parses comes out in frame order with every value in its documented range.
#include <SDL.h>

#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "app/Script.h"

// Feeds the input to ParseScript as text and checks either the error message or every command that
// came out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseScript(text, commands, error)) {
    // A refusal has to point at its line, so the message must begin with "line ".
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    return 0;
  }
  int previous = 0;
  for (const ScriptCommand& c : commands) {
    // Equal frames pass, as several commands may share one; a step back does not.
    FUZZ_CHECK(c.frame >= previous);
    previous = c.frame;
    FUZZ_CHECK(c.line >= 1);
    switch (c.op) {
      case OpMouse:
        FUZZ_CHECK(c.a >= 0 && c.a <= 639 && c.b >= 0 && c.b <= 479);
        break;
      case OpKey:
      case OpKeyUp:
        FUZZ_CHECK(c.a > 0 && c.a < SDLK_LAST);
        // A key that has a name must come back from that name as the same key; a key without one
        // passes by its empty name.
        FUZZ_CHECK(KeyFromName(KeyName(c.a)) == c.a || KeyName(c.a).empty());
        break;
      case OpDown:
      case OpUp:
        FUZZ_CHECK(c.a >= SDL_BUTTON_LEFT && c.a <= SDL_BUTTON_WHEELDOWN);
        break;
      case OpActive:
        FUZZ_CHECK((c.a == 0 || c.a == 1) && c.b >= 0 && c.b <= 255);
        break;
      case OpAxis:
        FUZZ_CHECK((c.a == 0 || c.a == 1) && c.b >= -32768 && c.b <= 32767);
        break;
      case OpShot:
      case OpDump:
        FUZZ_CHECK(!c.path.empty());
        break;
      default:
        break;
    }
  }
  return 0;
}

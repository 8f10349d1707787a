// Script parsing, the recording format, the state summary and PNG screenshots.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestSupport.h"
#include "app/Globals.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "frontend/MainMenu.h"

namespace fs = std::filesystem;

namespace {

TEST(ScriptParse, CommandsWithTheirArguments)
{
  // Eighteen lines give sixteen commands: the comment and the empty line yield none but still
  // count as lines. The text also covers leading spaces, file names and key names with spaces, and
  // a last line ending in a carriage return, which must not be taken for an extra argument.
  const std::string text =
      "# a comment line\n"
      "\n"
      "  3 mouse 10 20\n"
      "3 mouse 639 479 -5 7\n"
      "4 rel -3 4\n"
      "5 down left\n"
      "5 up right\n"
      "6 down wheeldown\n"
      "7 key escape\n"
      "8 keyup Left Shift\n"
      "9 shot out dir/a b.png\n"
      "9 dump state.txt\n"
      "10 seed 4294967295\n"
      "10 step 4294967295\n"
      "11 active 0 2\n"
      "11 joydown 4\n"
      "11 sensitivity 275\n"
      "12 quit\r\n";
  std::vector<ScriptCommand> c;
  std::string error;
  ASSERT_TRUE(ParseScript(text, c, error)) << error;
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c[0].op, OpMouse);
  EXPECT_EQ(c[0].frame, 3);
  EXPECT_EQ(c[0].a, 10);
  EXPECT_EQ(c[0].b, 20);
  // Two arguments give a position only. With four, the last two are the relative motion and hasRel
  // is set, so a replay can tell "no motion given" from a motion of zero.
  EXPECT_FALSE(c[0].hasRel);
  EXPECT_TRUE(c[1].hasRel);
  EXPECT_EQ(c[1].c, -5);
  EXPECT_EQ(c[1].d, 7);
  EXPECT_EQ(c[2].op, OpRel);
  EXPECT_EQ(c[2].a, -3);
  EXPECT_EQ(c[3].a, SDL_BUTTON_LEFT);
  EXPECT_EQ(c[4].op, OpUp);
  EXPECT_EQ(c[4].a, SDL_BUTTON_RIGHT);
  EXPECT_EQ(c[5].a, SDL_BUTTON_WHEELDOWN);
  EXPECT_EQ(c[6].a, SDLK_ESCAPE);
  EXPECT_EQ(c[7].op, OpKeyUp);
  EXPECT_EQ(c[7].a, SDLK_LSHIFT) << "names with a space, any letter case";
  EXPECT_EQ(c[8].path, "out dir/a b.png");
  EXPECT_EQ(c[9].op, OpDump);
  // A seed may use the full unsigned 32-bit range, so the field is compared through uint32_t; a
  // signed 32-bit int holds this value as -1.
  EXPECT_EQ(static_cast<uint32_t>(c[10].a), 4294967295u);
  EXPECT_EQ(c[11].op, OpStep);
  EXPECT_EQ(static_cast<uint32_t>(c[11].a), 4294967295u) << "a stalled frame of a recording";
  EXPECT_EQ(c[12].op, OpActive);
  EXPECT_EQ(c[12].b, 2);
  EXPECT_EQ(c[13].op, OpJoyDown);
  EXPECT_EQ(c[14].op, OpSensitivity);
  EXPECT_EQ(c[14].a, 275);
  EXPECT_EQ(c[15].op, OpQuit);
  EXPECT_EQ(c[15].line, 18);
}

TEST(ScriptParse, ModifierPrefixGoesDownOneFrameEarlierAndUpTogether)
{
  std::vector<ScriptCommand> c;
  std::string error;
  // Each modifier becomes a command of its own, so the three lines give 3 + 2 + 2 = 7 commands. In
  // "ctrl++" the first plus separates and the second is the key itself.
  ASSERT_TRUE(ParseScript("20 key shift+alt+q\n25 keyup shift+q\n0 key ctrl++\n", c, error))
      << error;
  // Sorted by frame: the ctrl press of frame 0 stays at 0 (there is no frame -1).
  ASSERT_EQ(c.size(), 7u);
  EXPECT_EQ(c[0].frame, 0);
  EXPECT_EQ(c[0].a, SDLK_LCTRL);
  EXPECT_EQ(c[1].frame, 0);
  EXPECT_EQ(c[1].a, SDLK_PLUS);
  // A modifier of a frame 20 press goes down on frame 19, so it is already held when the key
  // arrives. The modifiers keep the order in which the line names them.
  EXPECT_EQ(c[2].frame, 19);
  EXPECT_EQ(c[2].a, SDLK_LSHIFT);
  EXPECT_EQ(c[3].frame, 19);
  EXPECT_EQ(c[3].a, SDLK_LALT);
  EXPECT_EQ(c[4].frame, 20);
  EXPECT_EQ(c[4].a, SDLK_q);
  // On release the order turns round: q comes up first and shift after it, so the modifier is
  // still down when the key is let go.
  EXPECT_EQ(c[5].op, OpKeyUp);
  EXPECT_EQ(c[5].a, SDLK_q);
  EXPECT_EQ(c[6].op, OpKeyUp);
  EXPECT_EQ(c[6].a, SDLK_LSHIFT);
}

TEST(ScriptParse, MistakesNameTheirLine)
{
  // Several entries sit just outside a limit: 640 is one past the last column, 4294967296 one past
  // 32 bits, 32768 one past a signed 16-bit axis. Others have the wrong number of arguments,
  // release a wheel step, which has no release, or name a modifier without a key.
  const char* bad[] = {
      "x mouse 1 2",    "-1 quit",       "1 jump",          "1 mouse 640 0",
      "1 mouse 1",      "1 mouse 1 2 3", "1 rel 1 two",     "1 down up",
      "1 up wheelup",   "1 key",         "1 key nosuchkey", "1 key shift+",
      "1 shot",         "1 seed -1",     "1 seed 4294967296", "1 step 4294967296",
      "1 quit now",     "1 active 2 1",  "1 joydown 256",
      "1 axis 2 0",     "1 axis 0 32768",
      "1 sensitivity 110", "1 sensitivity 25", "1 sensitivity 325", "1 sensitivity",
  };
  for (const char* line : bad) {
    std::vector<ScriptCommand> c;
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("0 quit\n") + line + "\n", c, error)) << line;
    // Finding the text at position 0 makes this a test of the beginning of the message.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
  }
}

TEST(ScriptParse, CommandsRunInFrameOrderKeepingFileOrderWithinAFrame)
{
  std::vector<ScriptCommand> c;
  std::string error;
  // The file has b and c on frame 5 and a and d on frame 2. Sorting by frame gives a, d, b, c; a
  // sort that is not stable could swap the two commands within a frame.
  ASSERT_TRUE(ParseScript("5 dump b\n2 dump a\n5 dump c\n2 dump d\n", c, error));
  std::string order;
  for (const ScriptCommand& command : c) order += command.path;
  EXPECT_EQ(order, "adbc");
}

TEST(KeyNames, EveryKeySdlNamesCanBeRecordedAndReadBack)
{
  // A key the recorder cannot name is lost from the recording, so every key
  // SDL has a name for must get one that a script line reads back as itself.
  int named = 0;
  // The loop starts at 1 because 0 means "no key" in both directions, as the checks after it show.
  for (int key = 1; key < SDLK_LAST; ++key) {
    const char* sdlName = SDL_GetKeyName(static_cast<SDLKey>(key));
    if (!sdlName || std::strcmp(sdlName, "unknown key") == 0) continue;
    ++named;
    std::string name = KeyName(key);
    ASSERT_FALSE(name.empty()) << key << " '" << sdlName << "'";
    EXPECT_EQ(KeyFromName(name), key) << name;
    std::vector<ScriptCommand> c;
    std::string error;
    // KeyFromName alone would not prove enough: the name must also survive being split out of a
    // script line, spaces and punctuation included.
    ASSERT_TRUE(ParseScript("0 key " + name + "\n", c, error)) << name << ": " << error;
    // There must be exactly one command, since a plus inside a key's name must not be read as a
    // modifier prefix, which would add a second.
    ASSERT_EQ(c.size(), 1u) << name;
    EXPECT_EQ(c[0].a, key) << name;
  }
  // If SDL gave no names, the loop would skip every key and prove nothing; this makes sure it
  // really ran.
  EXPECT_GT(named, 100);
  EXPECT_EQ(KeyName(0), "");
  EXPECT_EQ(KeyName(SDLK_LAST), "");
  EXPECT_EQ(KeyFromName("F12"), SDLK_F12);
  EXPECT_EQ(KeyFromName("return"), SDLK_RETURN);
  EXPECT_EQ(KeyFromName("="), SDLK_EQUALS);
  // Spaces at the ends are dropped, a run of them inside counts as one, and letter case does not
  // matter.
  EXPECT_EQ(KeyFromName(" Page   Up "), SDLK_PAGEUP);
  EXPECT_EQ(KeyFromName("unknown key"), 0);
  EXPECT_EQ(KeyFromName(""), 0);
}

// Everything the recorder writes must parse back into the commands that
// replay the same events.
TEST(Recording, WrittenSessionParsesBackIntoTheSameInput)
{
  std::string dir = MakeTempDir("record");
  CRecorder recorder;
  ASSERT_TRUE(recorder.Open(dir + "session.txt"));
  // The event is zeroed first, so a field that the test does not set has a known value; the focus
  // event below relies on this for its gain.
  auto event = [](int type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = static_cast<uint8_t>(type);
    return e;
  };
  // A step of 16 on the first frame leads to no step command below, so the recorder takes it as
  // the value a session starts with.
  recorder.StartFrame(0, 16);
  recorder.NoteSeed(77);
  SDL_Event motion = event(SDL_MOUSEMOTION);
  motion.motion.x = 330;
  motion.motion.y = 235;
  motion.motion.xrel = 10;
  motion.motion.yrel = -5;
  recorder.NoteEvent(motion);  // relative motion matches the jump from (320, 240)
  recorder.StartFrame(1, 90000);  // the session stalled for a minute and a half
  motion.motion.x = 330;
  motion.motion.xrel = 4;  // grabbed at an edge: motion without a new position
  motion.motion.yrel = 0;
  recorder.NoteEvent(motion);
  SDL_Event key = event(SDL_KEYDOWN);
  key.key.keysym.sym = SDLK_LSHIFT;
  recorder.NoteEvent(key);
  // The step is 90000 again, so this frame adds no second step command.
  recorder.StartFrame(2, 90000);
  // SDL reports a wheel step as a press and a release. Only the press may be written, because the
  // parser refuses "up wheelup" and the recording could not be read back.
  SDL_Event wheel = event(SDL_MOUSEBUTTONDOWN);
  wheel.button.button = SDL_BUTTON_WHEELUP;
  recorder.NoteEvent(wheel);
  wheel.type = SDL_MOUSEBUTTONUP;
  recorder.NoteEvent(wheel);
  // gain stays 0 from the zeroed event, which means focus lost; it comes back as the first
  // argument and the state as the second.
  SDL_Event active = event(SDL_ACTIVEEVENT);
  active.active.state = SDL_APPINPUTFOCUS;
  recorder.NoteEvent(active);
  // The lowest value of a 16-bit axis must pass through the text unchanged.
  recorder.NoteAxis(1, -32768);
  recorder.NoteEvent(event(SDL_QUIT));
  // Closing comes before reading, so the file is complete when it is parsed.
  recorder.Close();

  std::string text = ReadWholeFile(dir + "session.txt");
  std::vector<ScriptCommand> c;
  std::string error;
  ASSERT_TRUE(ParseScript(text, c, error)) << error << "\n" << text;
  // Frame 0 gives seed and mouse, frame 1 step, mouse and key, frame 2 wheel, active, axis and
  // quit: 2 + 3 + 4 = 9.
  ASSERT_EQ(c.size(), 9u) << text;
  EXPECT_EQ(c[0].op, OpSeed);
  EXPECT_EQ(c[0].a, 77);
  EXPECT_EQ(c[1].op, OpMouse);
  EXPECT_FALSE(c[1].hasRel);
  EXPECT_EQ(c[2].op, OpStep) << "only a changed step is written";
  EXPECT_EQ(c[2].frame, 1);
  EXPECT_EQ(c[2].a, 90000);
  EXPECT_TRUE(c[3].hasRel);
  EXPECT_EQ(c[3].c, 4);
  EXPECT_EQ(c[4].op, OpKey);
  EXPECT_EQ(c[4].a, SDLK_LSHIFT);
  EXPECT_EQ(c[5].op, OpDown) << "a wheel step is written once";
  EXPECT_EQ(c[5].a, SDL_BUTTON_WHEELUP);
  EXPECT_EQ(c[6].op, OpActive);
  EXPECT_EQ(c[6].a, 0);
  EXPECT_EQ(c[6].b, SDL_APPINPUTFOCUS);
  EXPECT_EQ(c[7].op, OpAxis);
  EXPECT_EQ(c[7].a, 1);
  EXPECT_EQ(c[7].b, -32768);
  EXPECT_EQ(c[8].op, OpQuit);
  EXPECT_EQ(c[8].frame, 2);
}

void ExtraCounters(std::string& out) { DumpLine(out, "BricksLeft", 12LL); }

TEST(Dump, NameValueLinesWithTheProvidersLast)
{
  InstallMenuHooks();  // the menu screen's line, as the shell's start-up puts it in
  ScreenState = Editor;
  SoundVolume = 7;
  // Registered after the menu's hooks, this provider must write the last line of the dump.
  AddDumpProvider(ExtraCounters);
  std::string text = DumpText(42);
  EXPECT_EQ(text.rfind("Frame 42\n", 0), 0u);
  // The newlines on both sides make the search match a whole line, so "SoundVolume 7" is not found
  // inside "SoundVolume 70".
  EXPECT_NE(text.find("\nScreenState 4\n"), std::string::npos);
  EXPECT_NE(text.find("\nSoundVolume 7\n"), std::string::npos);
  EXPECT_NE(text.find("\nGameRandomState "), std::string::npos);
  EXPECT_NE(text.find("\nMenuScreen "), std::string::npos);
  const std::string tail = "BricksLeft 12\n";
  EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << text;
  // Every line is one name and one value.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    // One space per line means neither names nor values may contain one, so a reader can split at
    // the space.
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 1) << line;
    start = end + 1;
  }
  // These are globals shared by the tests of one process, so they are put back.
  ScreenState = Intro;
  ResetSettingsToDefaults();
}

// Returns the pixels as packed RGB, three bytes each, or an empty vector if the file cannot be
// opened, libpng reports an error, or the image is not 8-bit RGB. Callers check the size, so each
// of these fails their test.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int& w, int& h)
{
  std::vector<uint8_t> rgb;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return rgb;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when first called. A later libpng error jumps back here with another value,
  // and this branch then frees the reader and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return {};
  }
  png_init_io(png, f);
  png_read_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  // Nothing is converted, so this also checks what SavePng writes: a palette or alpha image is
  // rejected, not quietly accepted.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return {};
  }
  rgb.resize(static_cast<size_t>(w) * h * 3);
  std::vector<png_bytep> rows(h);
  // The rows lie back to back without padding; in an image 5 pixels wide, row 2 starts at byte 2 *
  // 5 * 3 = 30.
  for (int y = 0; y < h; ++y) rows[y] = &rgb[static_cast<size_t>(y) * w * 3];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return rgb;
}

TEST(Screenshot, EveryDepthSavesTheSameColours)
{
  std::string dir = MakeTempDir("shot");
  const SDL_Color colours[] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
  for (int depth : {8, 16, 24, 32}) {
    // Zero masks let SDL choose the usual layout for the depth. Five pixels are 5, 10, 15 or 20
    // bytes, and SDL pads rows to a multiple of four, so at most depths a writer that ignored the
    // pitch would shear the picture.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, depth, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr) << depth;
    // The palette must be set before SDL_MapRGB is called, which for 8 bits looks for the nearest
    // palette entry.
    if (depth == 8) SDL_SetColors(s, const_cast<SDL_Color*>(colours), 0, 4);
    // Each colour fills one column from top to bottom; the fifth column is not painted and not
    // compared.
    for (int i = 0; i < 4; ++i) {
      SDL_Rect r = {static_cast<Sint16>(i), 0, 1, 3};
      SDL_FillRect(s, &r, SDL_MapRGB(s->format, colours[i].r, colours[i].g, colours[i].b));
    }
    std::string path = dir + "d" + std::to_string(depth) + ".png";
    ASSERT_TRUE(SavePng(s, path)) << depth;
    SDL_FreeSurface(s);

    int w = 0, h = 0;
    std::vector<uint8_t> rgb = ReadPngRgb(path, w, h);
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    ASSERT_EQ(rgb.size(), 45u);
    for (int y = 0; y < 3; ++y)
      for (int i = 0; i < 4; ++i) {
        // Pixel (3, 2) starts at byte (2 * 5 + 3) * 3 = 39. The tolerance of 8 covers a full 5-bit
        // channel that comes back as 31 * 8 = 248 instead of 255.
        const uint8_t* p = &rgb[(y * 5 + i) * 3];
        // 16 bits keep 5 or 6 bits of each channel.
        EXPECT_NEAR(p[0], colours[i].r, 8) << "depth " << depth << " x " << i;
        EXPECT_NEAR(p[1], colours[i].g, 8) << "depth " << depth << " x " << i;
        EXPECT_NEAR(p[2], colours[i].b, 8) << "depth " << depth << " x " << i;
      }
  }
  EXPECT_FALSE(SavePng(nullptr, dir + "none.png"));
}

TEST(Screenshot, EachIsANewFileWithTheFirstFreeNumberAndNeverGoesThroughALink)
{
  // The folder and the write permission are globals; they are kept here and put back at the end
  // for the tests that follow.
  const std::string savedDir = UserDir;
  const bool savedWritable = PlayerFilesWritable;
  UserDir = MakeTempDir("shots");
  const std::string outside = MakeTempDir("shots-outside");
  PlayerFilesWritable = true;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 32, 0, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  std::string path;

  EXPECT_EQ(SaveNewScreenshot(s, path), ScreenshotResult::Saved);
  EXPECT_EQ(path, ScreenshotPath(0));
  WriteWholeFile(ScreenshotPath(2), "x");
  // 001 a dangling link, 003 a link to a file of someone else's: both are
  // passed over, and neither end of a link is written.
  ASSERT_EQ(symlink((outside + "planted.png").c_str(), ScreenshotPath(1).c_str()), 0);
  WriteWholeFile(outside + "theirs", "theirs");
  ASSERT_EQ(symlink((outside + "theirs").c_str(), ScreenshotPath(3).c_str()), 0);
  // Number 0 is the first picture, 2 a plain file, 1 and 3 are links, so 4 is the first free
  // number.
  EXPECT_EQ(SaveNewScreenshot(s, path), ScreenshotResult::Saved);
  EXPECT_EQ(path, ScreenshotPath(4));
  // Opening the dangling link for writing would have created this file.
  EXPECT_FALSE(fs::exists(outside + "planted.png"));
  EXPECT_EQ(ReadWholeFile(outside + "theirs"), "theirs");
  EXPECT_EQ(ReadWholeFile(ScreenshotPath(2)), "x");
  int w = 0, h = 0;
  // Four by two pixels of three bytes are 24, so the saved file is a whole, readable picture.
  EXPECT_EQ(ReadPngRgb(ScreenshotPath(4), w, h).size(), 24u);
  // A gap is filled first.
  fs::remove(ScreenshotPath(1));
  EXPECT_EQ(SaveNewScreenshot(s, path), ScreenshotResult::Saved);
  EXPECT_EQ(path, ScreenshotPath(1));

  // A scripted run without --save-files writes nothing into the folder.
  PlayerFilesWritable = false;
  // Numbers 0 to 4 are taken by now, so 5 is where a picture would have gone.
  EXPECT_EQ(SaveNewScreenshot(s, path), ScreenshotResult::NotThisRun);
  EXPECT_FALSE(fs::exists(ScreenshotPath(5)));

  SDL_FreeSurface(s);
  PlayerFilesWritable = savedWritable;
  UserDir = savedDir;
}

}  // namespace

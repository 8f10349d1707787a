/*
 * Parses a text script into commands ordered by frame, feeds them to the game as SDL events, and
 * writes a session's input out in the same syntax. BeginScriptFrame drives both directions: it
 * stamps the recorder with the frame, lets the script run its due commands and move the clock,
 * then logs the step and what changed. Input read by the loop reaches the recorder through the
 * observers, while seeds, skips and scripted stick moves are noted by CScript::Run itself.
 * Screenshots and state dumps are the results a script can ask for along the way.
 */
#include "app/Script.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/FileAccess.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/ReplayHooks.h"
#include "media/Video.h"

// ------------------------------------------------------------------ key names

namespace {

std::string Lower(std::string text)
{
  // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 is
  // where char is signed.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Strips '\r' as well, so a script with CRLF line ends parses like any other: "10 quit\r" becomes
// "10 quit". A text of nothing but blanks gives an empty string.
std::string Trim(const std::string& text)
{
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Takes decimal text that is a number to its last character and lies in low..high. "12x" is
// refused because strtoll stops at the x, short of the terminator. On failure value keeps what it
// held.
bool ParseInt(const std::string& text, long long low, long long high, long long& value)
{
  if (text.empty()) return false;
  // strtoll sets errno when the number overflows but never clears it, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}

// Modifier prefixes of key commands and the key each one presses.
int ModifierKey(const std::string& prefix)
{
  // The right-hand names press the left key too, so "rctrl+c" and "lctrl+c" give the same
  // commands. A prefix that is not in the table gives 0, which no entry uses.
  static const struct {
    const char* name;
    int key;
  } table[] = {{"shift", SDLK_LSHIFT}, {"lshift", SDLK_LSHIFT}, {"rshift", SDLK_RSHIFT},
               {"alt", SDLK_LALT},     {"lalt", SDLK_LALT},     {"ralt", SDLK_RALT},
               {"ctrl", SDLK_LCTRL},   {"lctrl", SDLK_LCTRL},   {"rctrl", SDLK_RCTRL}};
  std::string lower = Lower(prefix);
  for (const auto& m : table)
    if (lower == m.name) return m.key;
  return 0;
}

// SDL numbers its buttons from 1, so 0 is free to mean an unknown name.
int ButtonFromName(const std::string& name)
{
  std::string lower = Lower(name);
  if (lower == "left") return SDL_BUTTON_LEFT;
  if (lower == "middle") return SDL_BUTTON_MIDDLE;
  if (lower == "right") return SDL_BUTTON_RIGHT;
  if (lower == "wheelup") return SDL_BUTTON_WHEELUP;
  if (lower == "wheeldown") return SDL_BUTTON_WHEELDOWN;
  return 0;
}

// The reverse of ButtonFromName for the recorder. A button without a script name gives nullptr,
// and NoteEvent then leaves the event out.
const char* ButtonName(int button)
{
  switch (button) {
    case SDL_BUTTON_LEFT:
      return "left";
    case SDL_BUTTON_MIDDLE:
      return "middle";
    case SDL_BUTTON_RIGHT:
      return "right";
    case SDL_BUTTON_WHEELUP:
      return "wheelup";
    case SDL_BUTTON_WHEELDOWN:
      return "wheeldown";
  }
  return nullptr;
}

}  // namespace

// Finds a key by comparing the name, without regard to case, with SDL's name for each key code
// from 1 up. If two keys share a name the lower code wins; 0 means no match.
int KeyFromName(const std::string& name)
{
  // Names with a space ("left shift") may come with any run of blanks.
  std::string wanted;
  std::istringstream words(Lower(name));
  for (std::string word; words >> word;) wanted += (wanted.empty() ? "" : " ") + word;
  if (wanted.empty()) return 0;
  for (int key = 1; key < SDLK_LAST; ++key) {
    const char* keyName = SDL_GetKeyName(static_cast<SDLKey>(key));
    // SDL gives codes it has no name for the text "unknown key". Without the last test that text
    // would resolve to the first such code.
    if (keyName && wanted == Lower(keyName) && wanted != "unknown key") return key;
  }
  return 0;
}

// Gives the name a script can use for this key, or an empty string if there is none. The range
// check comes before the cast, so SDL is asked only about codes below SDLK_LAST.
std::string KeyName(int key)
{
  if (key <= 0 || key >= SDLK_LAST) return std::string();
  const char* name = SDL_GetKeyName(static_cast<SDLKey>(key));
  if (!name || std::strcmp(name, "unknown key") == 0) return std::string();
  // Only a name that reads back as the same key can be replayed.
  return KeyFromName(name) == key ? std::string(name) : std::string();
}

// ------------------------------------------------------------------ parsing

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& commands,
                 std::string& error)
{
  // Only a true result leaves a usable list. On failure it holds the commands of the lines before
  // the bad one, still unsorted, and error names the line.
  commands.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    ++lineNumber;
    std::string line = Trim(raw);
    // A '#' starts a comment only at the head of a line. In "5 quit # done" the last two words
    // count as arguments, and the line is refused.
    if (line.empty() || line[0] == '#') continue;

    // Always returns false, so "return fail(...)" sets the message and leaves the parser in one
    // statement.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };

    std::istringstream words(line);
    std::string frameText, name;
    words >> frameText >> name;
    std::string rest;
    // The text after the command name is kept in two forms: whole in rest, because file and key
    // names may hold blanks, and split into words in args for the commands that take numbers.
    std::getline(words, rest);
    rest = Trim(rest);
    std::vector<std::string> args;
    {
      std::istringstream argWords(rest);
      std::string w;
      while (argWords >> w) args.push_back(w);
    }

    long long frame = 0;
    // A frame number from 0 to INT_MAX fits the int it is cast to below; a missing or negative one
    // ends the parse.
    if (!ParseInt(frameText, 0, INT_MAX, frame)) return fail("'" + frameText + "' is not a frame number");
    ScriptCommand command;
    command.frame = static_cast<int>(frame);
    command.line = lineNumber;
    name = Lower(name);

    // Reads exactly count numbers, each within its own range, into the fields that out points at.
    // It may have filled some of them before it fails, which does no harm because the callers then
    // drop the whole command.
    auto ints = [&](size_t count, const long long (*ranges)[2], int* out[]) {
      if (args.size() != count) return false;
      for (size_t i = 0; i < count; ++i) {
        long long v = 0;
        if (!ParseInt(args[i], ranges[i][0], ranges[i][1], v)) return false;
        *out[i] = static_cast<int>(v);
      }
      return true;
    };

    if (name == "mouse") {
      command.op = OpMouse;
      static const long long ranges[4][2] = {{0, 639}, {0, 479}, {-32768, 32767}, {-32768, 32767}};
      int* out[4] = {&command.a, &command.b, &command.c, &command.d};
      // Four words mean that the relative motion is given. Any other count is checked as two, so
      // "mouse 10 20 5" fails instead of losing its last number.
      command.hasRel = args.size() == 4;
      if (!ints(command.hasRel ? 4 : 2, ranges, out))
        return fail("mouse wants X Y (0..639, 0..479) and optionally DX DY");
    } else if (name == "rel") {
      command.op = OpRel;
      static const long long ranges[2][2] = {{-32768, 32767}, {-32768, 32767}};
      int* out[2] = {&command.a, &command.b};
      if (!ints(2, ranges, out)) return fail("rel wants DX DY");
    } else if (name == "down" || name == "up") {
      command.op = name == "down" ? OpDown : OpUp;
      command.a = args.size() == 1 ? ButtonFromName(args[0]) : 0;
      bool wheel = command.a == SDL_BUTTON_WHEELUP || command.a == SDL_BUTTON_WHEELDOWN;
      // A wheel step has no separate release: Run sends one right after the press, so "up wheelup"
      // is refused.
      if (command.a == 0 || (command.op == OpUp && wheel))
        return fail(name == "down" ? "down wants left, middle, right, wheelup or wheeldown"
                                   : "up wants left, middle or right");
    } else if (name == "key" || name == "keyup") {
      command.op = name == "key" ? OpKey : OpKeyUp;
      std::string keyText = rest;
      std::vector<int> modifiers;
      // Peels known modifiers off the front: "ctrl+shift+a" leaves "a" with two modifiers. The
      // bounds on plus keep a lone "+" as a key, so "shift++" is shift and "+". A prefix that is
      // no modifier ends the loop, so "[+]" stays whole.
      for (size_t plus = keyText.find('+'); plus != std::string::npos && plus > 0 &&
                                            plus + 1 < keyText.size();
           plus = keyText.find('+')) {
        int modifier = ModifierKey(keyText.substr(0, plus));
        if (!modifier) break;
        modifiers.push_back(modifier);
        keyText = keyText.substr(plus + 1);
      }
      command.a = KeyFromName(keyText);
      if (!command.a) return fail("unknown key name '" + keyText + "'");
      if (command.op == OpKey) {
        // Modifiers go down one frame before the key, because PushKey fills the event's mod field
        // from the modifier state at that moment. "10 key ctrl+a" presses ctrl in frame 9 and a in
        // frame 10. In frame 0 there is no earlier frame, and only the order of the list puts ctrl
        // first. Nothing is released until a keyup line asks for it.
        for (int modifier : modifiers) {
          ScriptCommand press = command;
          press.frame = command.frame > 0 ? command.frame - 1 : 0;
          press.a = modifier;
          commands.push_back(press);
        }
        commands.push_back(command);
      } else {
        // On release the order is turned round: the key first, then its modifiers, all in the same
        // frame. The stable sort below keeps that order.
        commands.push_back(command);
        for (int modifier : modifiers) {
          ScriptCommand release = command;
          release.a = modifier;
          commands.push_back(release);
        }
      }
      // This branch has already stored its commands, so it must not reach the push_back at the end
      // of the loop.
      continue;
    } else if (name == "active") {
      command.op = OpActive;
      static const long long ranges[2][2] = {{0, 1}, {0, 255}};
      int* out[2] = {&command.a, &command.b};
      if (!ints(2, ranges, out)) return fail("active wants GAIN (0 or 1) and STATE (bits 1, 2, 4)");
    } else if (name == "joydown" || name == "joyup") {
      command.op = name == "joydown" ? OpJoyDown : OpJoyUp;
      static const long long ranges[1][2] = {{0, 255}};
      int* out[1] = {&command.a};
      if (!ints(1, ranges, out)) return fail(name + " wants a button number");
    } else if (name == "axis") {
      command.op = OpAxis;
      static const long long ranges[2][2] = {{0, 1}, {-32768, 32767}};
      int* out[2] = {&command.a, &command.b};
      if (!ints(2, ranges, out)) return fail("axis wants AXIS (0 or 1) and VALUE (-32768..32767)");
    } else if (name == "shot" || name == "dump") {
      command.op = name == "shot" ? OpShot : OpDump;
      command.path = rest;
      if (rest.empty()) return fail(name + " wants a file name");
    } else if (name == "seed") {
      command.op = OpSeed;
      long long v = 0;
      if (args.size() != 1 || !ParseInt(args[0], 0, 0xFFFFFFFFLL, v))
        return fail("seed wants a number 0..4294967295");
      // The whole unsigned 32-bit range goes through the int field bit for bit: 4294967295 is
      // stored as -1, and Run casts it back. The step and skip values below travel the same way.
      command.a = static_cast<int>(static_cast<uint32_t>(v));
    } else if (name == "step") {
      // Any 32-bit step: a recording writes the real time its frames took,
      // however long the session stalled.
      command.op = OpStep;
      long long v = 0;
      if (args.size() != 1 || !ParseInt(args[0], 0, 0xFFFFFFFFLL, v))
        return fail("step wants milliseconds 0..4294967295");
      command.a = static_cast<int>(static_cast<uint32_t>(v));
    } else if (name == "skip") {
      command.op = OpSkip;
      long long v = 0;
      if (args.size() != 1 || !ParseInt(args[0], 0, 0xFFFFFFFFLL, v))
        return fail("skip wants milliseconds 0..4294967295");
      command.a = static_cast<int>(static_cast<uint32_t>(v));
    } else if (name == "autoplay") {
      command.op = OpAutoplay;
      // Command names ignore case, but these two words do not: "autoplay On" is refused.
      if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
        return fail("autoplay wants on or off");
      command.a = args[0] == "on" ? 1 : 0;
    } else if (name == "sensitivity") {
      command.op = OpSensitivity;
      long long v = 0;
      if (args.size() != 1 || !ParseInt(args[0], 50, 300, v) || v % 25 != 0)
        return fail("sensitivity wants a percentage 50..300 in steps of 25");
      command.a = static_cast<int>(v);
    } else if (name == "quit") {
      command.op = OpQuit;
      if (!args.empty()) return fail("quit takes no arguments");
    } else {
      return fail("unknown command '" + name + "'");
    }
    commands.push_back(command);
  }
  // CScript::StartFrame stops at the first command of a later frame, so the list must be in frame
  // order. The sort has to be stable, or a "down" and an "up" written for the same frame could
  // change places. It also moves modifier presses, dated a frame early, ahead of other commands of
  // the key's own frame.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const ScriptCommand& x, const ScriptCommand& y) { return x.frame < y.frame; });
  return true;
}

// ------------------------------------------------------------------ summary

namespace {

std::vector<DumpProvider>& DumpProviders()
{
  // Built on first use, so providers may register from static constructors.
  static std::vector<DumpProvider> providers;
  return providers;
}

}  // namespace

void DumpLine(std::string& out, const char* name, long long value)
{
  out += name;
  out += ' ';
  out += std::to_string(value);
  out += '\n';
}

void DumpLine(std::string& out, const char* name, double value)
{
  char text[64];
  // Six decimals are written whatever the value, so 1 appears as "1.000000".
  std::snprintf(text, sizeof text, "%.6f", value);
  out += name;
  out += ' ';
  out += text;
  out += '\n';
}

void AddDumpProvider(DumpProvider provider)
{
  // DumpText calls each provider without a test, so an empty one must not get into the list.
  if (provider) DumpProviders().push_back(provider);
}

// Builds the dump as one "name value" line per item: the shared globals first, then whatever the
// providers append, in the order they registered.
std::string DumpText(int frame)
{
  std::string out;
  // The casts choose the overload: a plain int converts equally well to long long and to double,
  // so the call would be ambiguous without them.
  DumpLine(out, "Frame", static_cast<long long>(frame));
  DumpLine(out, "Ticks", static_cast<long long>(GetTicks()));
  DumpLine(out, "ScreenState", static_cast<long long>(ScreenState));
  DumpLine(out, "SoundVolume", static_cast<long long>(SoundVolume));
  DumpLine(out, "MusicVolume", static_cast<long long>(MusicVolume));
  DumpLine(out, "Fullscreen", static_cast<long long>(Fullscreen));
  DumpLine(out, "UseOpenGL", static_cast<long long>(UseOpenGL));
  DumpLine(out, "DepthIndex", static_cast<long long>(DepthIndex));
  DumpLine(out, "ShowFps", static_cast<long long>(ShowFps));
  DumpLine(out, "TutorialHints", static_cast<long long>(TutorialHints));
  DumpLine(out, "AutoUseBonuses", static_cast<long long>(AutoUseBonuses));
  DumpLine(out, "AudioAvailable", static_cast<long long>(AudioAvailable));
  DumpLine(out, "AppActive", static_cast<long long>(AppActive));
  DumpLine(out, "MouseX", static_cast<long long>(MouseX));
  DumpLine(out, "MouseY", static_cast<long long>(MouseY));
  DumpLine(out, "LeftButton", static_cast<long long>(LeftButton));
  DumpLine(out, "RightButton", static_cast<long long>(RightButton));
  DumpLine(out, "MenuPointerShown", static_cast<long long>(MenuPointerShown));
  // With no hook installed the line is left out altogether, not written with a made-up value.
  if (MenuScreenHook) DumpLine(out, "MenuScreen", static_cast<long long>(MenuScreenHook()));
  DumpLine(out, "GameRandomState", static_cast<long long>(GameRandomState));
  DumpLine(out, "FrameScale", FrameScale);
  for (DumpProvider provider : DumpProviders()) provider(out);
  return out;
}

bool WriteDump(const std::string& path, int frame)
{
  std::string text = DumpText(frame);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::printf("Couldn't write dump '%s': %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The fclose stands first so that it runs even after a failed write. Buffered text may reach the
  // disk only at this point, so its result counts as well.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::printf("Couldn't write dump '%s'\n", path.c_str());
  return ok;
}

// ------------------------------------------------------------------ screenshots

namespace {

// Returns the pixel as a raw number in the surface's own format, which SDL_GetRGB then splits into
// colours. The surface must be locked first if it needs locking, and x and y must lie inside it.
uint32_t ReadPixel(const SDL_Surface* surface, int x, int y)
{
  const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
  switch (surface->format->BytesPerPixel) {
    case 1:
      return *p;
    case 2: {
      uint16_t v;
      // The copy avoids reading a 16-bit value through a pointer that may not be aligned for it;
      // the 32-bit case does the same.
      std::memcpy(&v, p, 2);
      return v;
    }
    // No integer type has three bytes, so the value is put together by hand in the machine's byte
    // order. The bytes 11 22 33 (hex) give 0x332211 on a little-endian machine and 0x112233 on a
    // big-endian one.
    case 3:
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return (p[0] << 16) | (p[1] << 8) | p[2];
      return p[0] | (p[1] << 8) | (p[2] << 16);
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

// Owns the libpng structures and the open file, so that every return from WritePng frees what
// exists by then. The info structure may still be missing when png is already set.
struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;
  ~PngWriter()
  {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

// Writes the PNG into an open file, which the writer then closes.
bool WritePng(SDL_Surface* surface, FILE* file)
{
  PngWriter writer;
  writer.file = file;
  if (!surface || !surface->pixels || surface->w <= 0 || surface->h <= 0) return false;
  // The screen holds every draw of the frame so far.
  if (surface == ScreenSurface) FinishDrawing();

  // Convert first, so that libpng's error jump never skips a destructor.
  std::vector<uint8_t> rgb(static_cast<size_t>(surface->w) * surface->h * 3);
  bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      // Rows are packed without padding, three bytes per pixel: at a width of 640, the pixel x =
      // 2, y = 1 starts at byte (640 + 2) * 3 = 1926.
      uint8_t* out = &rgb[(static_cast<size_t>(y) * surface->w + x) * 3];
      SDL_GetRGB(ReadPixel(surface, x, y), surface->format, &out[0], &out[1], &out[2]);
    }
  if (locked) SDL_UnlockSurface(surface);

  std::vector<png_bytep> rows(surface->h);
  // These pointers lead into rgb, which must not be resized before png_write_image is done.
  for (int y = 0; y < surface->h; ++y) rows[y] = &rgb[static_cast<size_t>(y) * surface->w * 3];

  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer.png) return false;
  writer.info = png_create_info_struct(writer.png);
  if (!writer.info) return false;
  // A libpng error in the calls below jumps back to this line with a nonzero result, and the
  // return lets PngWriter clean up. New objects with destructors belong above it.
  if (setjmp(png_jmpbuf(writer.png))) return false;
  png_init_io(writer.png, writer.file);
  png_set_IHDR(writer.png, writer.info, surface->w, surface->h, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer.png, writer.info);
  png_write_image(writer.png, rows.data());
  png_write_end(writer.png, nullptr);
  // The file is closed here rather than in the destructor because the last buffered bytes can
  // still fail to be written. Clearing the pointer keeps the destructor from closing it a second
  // time.
  int closed = std::fclose(writer.file);
  writer.file = nullptr;
  return closed == 0;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path)
{
  // Tested before the file is opened, since "wb" empties an existing file and a surface without
  // pixels would cost the old picture.
  if (!surface || !surface->pixels || surface->w <= 0 || surface->h <= 0) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  return file && WritePng(surface, file);
}

// Number 7 gives "screenshot-007.png". The name is joined to UserDir as it is, so UserDir has to
// end with a separator.
std::string ScreenshotPath(int number)
{
  char name[32];
  std::snprintf(name, sizeof name, "screenshot-%03d.png", number);
  return UserDir + name;
}

ScreenshotResult SaveNewScreenshot(SDL_Surface* surface, std::string& path)
{
  // The path names the new file on Saved and the attempted one on Failed. It is empty for the
  // other two results, where no file was tried or no number was left.
  path.clear();
  if (!PlayerFilesWritable) return ScreenshotResult::NotThisRun;
  // Takes the lowest free number, so gaps are filled: with 000 and 002 present the next picture is
  // 001.
  for (int n = 0; n < MaxScreenshots; ++n) {
    path = ScreenshotPath(n);
    // A name taken by anything, a dangling link too, is passed over.
    const int fd = CreateNewFile(path);
    // Only a taken name leads on to the next number. Any other error, such as a folder that cannot
    // be written, ends the search.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return ScreenshotResult::Failed;
    FILE* file = fdopen(fd, "wb");
    // When fdopen fails the descriptor still belongs to this function, so it is closed here and
    // the empty file removed.
    if (!file) {
      ::close(fd);
      ::unlink(path.c_str());
      return ScreenshotResult::Failed;
    }
    if (WritePng(surface, file)) return ScreenshotResult::Saved;
    // Half a picture is no screenshot; the number stays free.
    ::unlink(path.c_str());
    return ScreenshotResult::Failed;
  }
  path.clear();
  return ScreenshotResult::NumbersTaken;
}

// ------------------------------------------------------------------ playing a script

bool AutoplayActive = false;
int (*MenuScreenHook)() = nullptr;

CScript::CScript() { commands.reserve(256); }
CScript::~CScript() = default;

bool CScript::Load(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::printf("Couldn't open script '%s'\n", path.c_str());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  if (!ParseScript(text.str(), commands, error)) {
    std::printf("Script '%s', %s\n", path.c_str(), error.c_str());
    return false;
  }
  // Playback starts at the first command. A script without commands becomes active as well, so
  // live events are dropped and the clock runs by its step from then on.
  next = 0;
  active = true;
  return true;
}

void CScript::PushKey(int key, bool down)
{
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = static_cast<SDLKey>(key);
  // Read when the event is pushed, so a modifier has to be down before the key that it changes.
  event.key.keysym.mod = GetModState();
  PushScriptedEvent(event);
}

// Goes through Run as a "rel" command, so clamping at the edges and tracking of the pointer stay
// in one place. The frame passed is 0 because that command does not use it.
void CScript::PushRelative(int dx, int dy)
{
  ScriptCommand command;
  command.op = OpRel;
  command.a = dx;
  command.b = dy;
  Run(command, 0);
}

void CScript::PushButton(int button, bool down)
{
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.button = static_cast<uint8_t>(button);
  event.button.x = static_cast<uint16_t>(pointerX);
  event.button.y = static_cast<uint16_t>(pointerY);
  PushScriptedEvent(event);
  // Only left, middle and right can be held, so wheel steps stay out of the mask. Later motion
  // events carry it as their button state: left and right held give 1 + 4 = 5.
  if (button <= SDL_BUTTON_RIGHT) {
    if (down)
      buttonMask |= SDL_BUTTON(button);
    else
      buttonMask &= ~SDL_BUTTON(button);
  }
}

void CScript::Run(const ScriptCommand& command, int frame)
{
  // One event serves all cases and starts zeroed, so a field that a case does not set is 0. Only
  // the cases that call PushScriptedEvent send it.
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  switch (command.op) {
    case OpAutoplay:
      AutoplayActive = command.a != 0;
      break;
    case OpMouse:
    case OpRel: {
      int x, y, dx, dy;
      if (command.op == OpMouse) {
        x = command.a;
        y = command.b;
        // Without explicit motion the distance from the last position is used: from x = 100,
        // "mouse 130 200" moves by 30. It must be worked out before pointerX and pointerY take the
        // new position.
        dx = command.hasRel ? command.c : x - pointerX;
        dy = command.hasRel ? command.d : y - pointerY;
      } else {
        // Like a grabbed pointer at the window's edge: the relative motion
        // arrives whole while the position stops at the edge.
        dx = command.a;
        dy = command.b;
        // From x = 630 a motion of 50 stops at 639, while the event still reports 50.
        x = std::clamp(pointerX + dx, 0, 639);
        y = std::clamp(pointerY + dy, 0, 479);
      }
      event.motion.type = SDL_MOUSEMOTION;
      event.motion.state = buttonMask;
      event.motion.x = static_cast<uint16_t>(x);
      event.motion.y = static_cast<uint16_t>(y);
      event.motion.xrel = static_cast<int16_t>(dx);
      event.motion.yrel = static_cast<int16_t>(dy);
      pointerX = x;
      pointerY = y;
      PushScriptedEvent(event);
      break;
    }
    case OpDown:
      PushButton(command.a, true);
      // A wheel step comes as a press and a release at once.
      if (command.a == SDL_BUTTON_WHEELUP || command.a == SDL_BUTTON_WHEELDOWN)
        PushButton(command.a, false);
      break;
    case OpUp:
      PushButton(command.a, false);
      break;
    case OpKey:
    case OpKeyUp:
      PushKey(command.a, command.op == OpKey);
      break;
    case OpActive:
      event.active.type = SDL_ACTIVEEVENT;
      event.active.gain = static_cast<uint8_t>(command.a);
      event.active.state = static_cast<uint8_t>(command.b);
      PushScriptedEvent(event);
      break;
    case OpJoyDown:
    case OpJoyUp:
      event.jbutton.type = command.op == OpJoyDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      event.jbutton.which = 0;
      event.jbutton.button = static_cast<uint8_t>(command.a);
      event.jbutton.state = command.op == OpJoyDown ? SDL_PRESSED : SDL_RELEASED;
      PushScriptedEvent(event);
      break;
    case OpAxis:
      // While a replay plays, the stick is the viewer's alone.
      if (WatchingReplay()) {
        // The move is handed to the viewer and still recorded, but the kept axis that the replayed
        // game reads is left alone.
        if (ReplayHookTable.viewerAxis) ReplayHookTable.viewerAxis(command.a, command.b);
        if (Recorder.active) Recorder.NoteAxis(command.a, command.b);
        break;
      }
      // A stick move is stored as state and not queued as an event, so it is noted by hand for the
      // recording and for the game's replay. JoystickPresent is set even if no stick is plugged
      // in.
      SetKeptAxis(command.a, command.b);
      JoystickPresent = true;
      if (Recorder.active) Recorder.NoteAxis(command.a, command.b);
      if (ReplayHookTable.noteAxis) ReplayHookTable.noteAxis(command.a, command.b);
      break;
    case OpShot:
      if (SavePng(ScreenSurface, command.path))
        std::printf("Screenshot of frame %d saved to '%s'\n", frame, command.path.c_str());
      else
        std::printf("Couldn't save screenshot '%s'\n", command.path.c_str());
      break;
    case OpDump:
      WriteDump(command.path, frame);
      break;
    case OpSeed:
      // The replayed game's randomness is the replay's; the viewer's run
      // takes the seed when the playback ends.
      if (WatchingReplay()) {
        if (ReplayHookTable.viewerSeed) ReplayHookTable.viewerSeed(static_cast<uint32_t>(command.a));
      } else {
        SeedGameRandom(static_cast<uint32_t>(command.a));
      }
      // Frame 0's seed is written with the state the frame starts from.
      if (Recorder.active && frame > 0) Recorder.NoteSeed(static_cast<uint32_t>(command.a));
      break;
    case OpStep:
      // Stays in force until the next "step" command. StartFrame moves the clock after the frame's
      // commands, so the new value already counts for this frame.
      step = static_cast<uint32_t>(command.a);
      break;
    case OpSkip:
      // A single jump of the clock, on top of the regular step and without changing it.
      SkipClockAhead(static_cast<uint32_t>(command.a));
      if (Recorder.active) Recorder.NoteSkip(static_cast<uint32_t>(command.a));
      break;
    case OpSensitivity:
      // The setting, as the options would set it: the next game takes it.
      MouseSensitivity = command.a;
      break;
    case OpQuit:
      event.type = SDL_QUIT;
      PushScriptedEvent(event);
      break;
  }
}

void CScript::StartFrame(int frame)
{
  // Runs what is due in this frame and then moves the clock. Live events are dropped first, so
  // that the player's real input does not mix with the script's.
  if (!active) return;
  DropLiveEvents();
  // Compares with <= so that commands of a frame number that was passed over still run, late but
  // in order. Each runs once, as next only moves forward.
  while (next < commands.size() && commands[next].frame <= frame) {
    Run(commands[next], frame);
    ++next;
  }
  AdvanceFrameClock(step);
}

// ------------------------------------------------------------------ recording

namespace {

// While a replay is watched, the events the loop reads are the replay's own:
// the viewer's are noted where the player reads them.
void RecordEvent(const SDL_Event& event)
{
  if (WatchingReplay()) return;
  // NoteEvent returns at once when no recording is open, so this observer also serves a run in
  // which only the replay hook wants the input.
  Recorder.NoteEvent(event);
  if (ReplayHookTable.noteEvent) ReplayHookTable.noteEvent(event);
}

void RecordAxis(int axis, int value)
{
  if (WatchingReplay()) return;
  Recorder.NoteAxis(axis, value);
  if (ReplayHookTable.noteAxis) ReplayHookTable.noteAxis(axis, value);
}

}  // namespace

CRecorder::CRecorder() = default;

CRecorder::~CRecorder() { Close(); }

bool CRecorder::Open(const std::string& path)
{
  file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::printf("Couldn't open recording '%s': %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  std::fprintf(file, "# A recorded session; run it with --script to replay it.\n");
  // Two marks are kept in step: callers test active, the Note functions test file. Open sets both
  // and Close clears both.
  active = true;
  SetEventObserver(RecordEvent);
  SetAxisObserver(RecordAxis);
  return true;
}

void CRecorder::Close()
{
  // Makes a second call do nothing, as when the destructor follows an explicit Close.
  if (!file) return;
  std::fclose(file);
  file = nullptr;
  active = false;
}

void CRecorder::StartFrame(int frameNumber, uint32_t step)
{
  frame = frameNumber;
  if (!file) return;
  // A script's step holds until it is changed, so only changes are written. With lastStep at 20,
  // steps of 16, 16 and 17 give a line for the first and the third frame.
  if (step != lastStep) std::fprintf(file, "%d step %u\n", frame, step);
  lastStep = step;
}

void CRecorder::NoteSeed(uint32_t seed)
{
  if (file) std::fprintf(file, "%d seed %u\n", frame, seed);
}

void CRecorder::NoteSkip(uint32_t ms)
{
  if (file) std::fprintf(file, "%d skip %u\n", frame, ms);
}

void CRecorder::NoteAxis(int axis, int value)
{
  if (file) std::fprintf(file, "%d axis %d %d\n", frame, axis, value);
}

void CRecorder::NoteEvent(const SDL_Event& event)
{
  if (!file) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A key whose name does not read back as the same key is left out of the recording, since
      // ParseScript would refuse the line or press another key.
      std::string name = KeyName(event.key.keysym.sym);
      if (!name.empty())
        std::fprintf(file, "%d %s %s\n", frame, event.type == SDL_KEYDOWN ? "key" : "keyup",
                     name.c_str());
      break;
    }
    case SDL_MOUSEMOTION: {
      int x = event.motion.x, y = event.motion.y;
      // The short form is enough when the motion equals the change of position, because playback
      // works it out the same way. At the window's edge the two differ: going from 630 to 639 with
      // a motion of 50 needs all four numbers.
      if (event.motion.xrel == x - pointerX && event.motion.yrel == y - pointerY)
        std::fprintf(file, "%d mouse %d %d\n", frame, x, y);
      else
        std::fprintf(file, "%d mouse %d %d %d %d\n", frame, x, y, event.motion.xrel,
                     event.motion.yrel);
      // Updated after either form, so that the next comparison starts from the position playback
      // will have reached.
      pointerX = x;
      pointerY = y;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const char* name = ButtonName(event.button.button);
      bool wheel = event.button.button == SDL_BUTTON_WHEELUP ||
                   event.button.button == SDL_BUTTON_WHEELDOWN;
      // "down wheelup" replays the press and the release of a wheel step.
      if (!name || (wheel && event.type == SDL_MOUSEBUTTONUP)) break;
      std::fprintf(file, "%d %s %s\n", frame, event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
                   name);
      break;
    }
    case SDL_ACTIVEEVENT:
      std::fprintf(file, "%d active %d %d\n", frame, event.active.gain, event.active.state);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      std::fprintf(file, "%d %s %d\n", frame,
                   event.type == SDL_JOYBUTTONDOWN ? "joydown" : "joyup", event.jbutton.button);
      break;
    case SDL_QUIT:
      std::fprintf(file, "%d quit\n", frame);
      break;
    default:
      break;
  }
}

void BeginScriptFrame(int frame)
{
  // Set before the script runs, because its commands may note seeds, skips and stick moves, and
  // those lines must carry this frame's number.
  if (Recorder.active) Recorder.frame = frame;
  uint32_t step = 0;
  // The script goes before the recorder's own lines, so a seed or sensitivity that it sets in this
  // frame is already in place when they are written.
  if (Script.active) {
    Script.StartFrame(frame);
    step = Script.step;
  } else {
    // A live run's clock stands still within a frame, so that every game in
    // it can be replayed.
    step = AdvanceFrameClock(0);
  }
  if (!Recorder.active) return;
  // The seed the session starts from goes first, so a replay starts alike.
  if (frame == 0) Recorder.NoteSeed(GameRandomState);
  // This line may follow others of the same frame in the file: playback applies the step only
  // after the frame's last command.
  Recorder.StartFrame(frame, step);
  // Written only when the setting differs from the last one recorded. This also picks up a
  // script's "sensitivity" command, which Run does not note itself.
  if (MouseSensitivity != Recorder.sensitivity && Recorder.file) {
    Recorder.sensitivity = MouseSensitivity;
    std::fprintf(Recorder.file, "%d sensitivity %d\n", frame, static_cast<int>(MouseSensitivity));
  }
}

// Installs the same observers as CRecorder::Open but opens no file, so the replay hooks receive
// the input of a run that is not being recorded.
void WatchRecordedInput()
{
  SetEventObserver(RecordEvent);
  SetAxisObserver(RecordAxis);
}

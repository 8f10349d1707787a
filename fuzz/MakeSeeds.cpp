// Writes a small seed corpus for every fuzz target, each file made by the
// game's own writers (settings, scores, saved games, custom levels, the
// recorder) or cut from the game's own pack (patterns, glyph sheets).
//
//   brixar-fuzz-seeds OUT_DIR [PACK]
//
// OUT_DIR/<target>/ receives the seeds; OUT_DIR/pack-members/ receives the
// files the caller packs with brixar-pack for the pack target's seeds.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "app/Comforts.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "game/BrixarGame.h"
#include "levels/LevelEditor.h"
#include "media/ResourcePack.h"
#include "media/Video.h"
#include "objects/Bonus.h"
#include "replay/GameRecording.h"

namespace fs = std::filesystem;

namespace {

// Both folders are filled in by main before a seed function runs. This one is joined to names with
// a slash, while scratch already ends in one because it also serves as UserDir.
std::string outDir;
std::string scratch;  // the player's folder the writers write into

// A file that cannot be opened gives an empty vector, as the stream iterator is then at its end
// from the start. SeedFromFile would turn that into an empty seed.
std::vector<uint8_t> ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the target's folder on demand and replaces a seed of the same name, so the generator can
// run again over an old corpus.
void Seed(const std::string& target, const std::string& name, const void* data, size_t size)
{
  fs::create_directories(outDir + "/" + target);
  std::ofstream out(outDir + "/" + target + "/" + name, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void SeedFromFile(const std::string& target, const std::string& name, const std::string& path)
{
  std::vector<uint8_t> bytes = ReadFile(path);
  Seed(target, name, bytes.data(), bytes.size());
}

// An empty result covers both a pack that is not open and a member that gave no data, and callers
// test only for that. The bytes are copied out before the member's buffer is released.
std::vector<uint8_t> PackMember(const char* name)
{
  uint32_t size = 0;
  uint8_t* data = ResourcePack.IsOpen() ? ResourcePack.ReadMember(name, size) : nullptr;
  std::vector<uint8_t> bytes;
  if (data) bytes.assign(data, data + size);
  CResourcePack::ReleaseMember(data);
  return bytes;
}

std::vector<uint8_t> Patterns()
{
  std::vector<uint8_t> patterns = PackMember("patterns.bin");
  if (patterns.size() >= 10 * static_cast<size_t>(FieldCells)) return patterns;
  patterns.assign(10 * FieldCells, 0);
  for (int n = 0; n < 10; ++n)
    for (int c = 0; c < 6; ++c) patterns[n * FieldCells + c * FieldRows + n % FieldRows] = 1 + n;
  return patterns;
}

void SettingsSeeds()
{
  uint8_t record[SettingsFileSize];
  ResetSettingsToDefaults();
  EncodeSettings(record);
  Seed("settings", "defaults", record, sizeof record);
  MusicVolume = 10;
  SoundVolume = 0;
  Fullscreen = false;
  UseOpenGL = true;
  DepthIndex = 4;
  ShowFps = true;
  AutoUseBonuses = false;
  EncodeSettings(record);
  Seed("settings", "changed", record, sizeof record);
  // The first nine bytes of the changed record, a settings file that was cut off.
  Seed("settings", "short", record, 9);
  // The encoder works from globals, so the changed values are undone before the later seeds use
  // the game's code.
  ResetSettingsToDefaults();
}

void ComfortsSeeds()
{
  Comforts comforts;
  std::string text = EncodeComforts(comforts);
  Seed("comforts", "defaults", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  comforts.mouseSensitivity = 275;
  comforts.windowScale = 2;
  comforts.muted = true;
  // The appended line gives the reader a name the encoder did not write, and a CR LF line end.
  text = EncodeComforts(comforts) + "a-later-comfort 7\r\n";
  Seed("comforts", "changed", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ScoreSeeds()
{
  for (HighScoreEntry& entry : HighScoreTable) entry = HighScoreEntry{};
  SavePlayerFiles();
  SeedFromFile("scores", "empty", ScoresFilePath());
  for (int i = 0; i < 10; ++i) InsertHighScoreEntry(1000 * (i + 1), i);
  // InsertHighScoreEntry is given no name, so one is put straight into the table before saving.
  std::strcpy(HighScoreTable[0].name, "Player One");
  SavePlayerFiles();
  SeedFromFile("scores", "full", ScoresFilePath());
}

void SavedGameSeeds()
{
  const std::vector<uint8_t> patterns = Patterns();
  patternsPending = false;
  BrixarGame.generator.SetPatterns(patterns.data(), patterns.size());
  StartScriptedPlatform();
  // This stays set after the function returns, so CustomLevelSeeds, which runs next and saves
  // through the editor, has it set too.
  PlayerFilesWritable = true;
  AudioAvailable = false;
  const struct {
    const char* name;
    // Levels count from zero here, while the seed names count from one: level7-stack is level 6.
    int level;
    bool custom;
    int stack;
  } games[] = {{"level2", 1, false, 0}, {"level7-stack", 6, false, 5}, {"level13", 12, false, 0},
               {"custom3", 2, true, 2}};
  for (const auto& g : games) {
    AutoUseBonuses = g.stack == 0;
    // A game that does not start leaves no seed, rather than a copy of the previous game's save.
    if (!BrixarGame.NewGame(g.custom)) continue;
    Bonuses.ClearBonuses(true);
    // The stack has to be filled before StartLevel, which writes the save. Five entries give kinds
    // 0, 3, 6, 9 and 12.
    for (int k = 0; k < g.stack; ++k) Bonuses.PushBonus(k * 3 % 15);
    // Starting a level after the first writes the save, as in a real game.
    BrixarGame.StartLevel(g.level, false);
    SeedFromFile("savegame", g.name, SavedGamePath());
    std::vector<uint8_t> plain = ReadFile(SavedGamePath());
    // With true the header is unscrambled first, since the brick count that tells brick records
    // from stack entries is read out of it. The saved-game target finds its way more easily
    // through this plain form.
    ScrambleSaveBlocks(plain, true);
    Seed("savegame", std::string("plain-") + g.name, plain.data(), plain.size());
  }
  AutoUseBonuses = true;
}

void CustomLevelSeeds()
{
  const std::vector<uint8_t> patterns = Patterns();
  LevelEditor editor;
  editor.LoadCustomLevels();
  // The records, count and current have to agree: count times FieldCells bytes, with current below
  // count.
  editor.levels.assign(patterns.begin(), patterns.begin() + 3 * FieldCells);
  editor.count = 3;
  editor.current = 1;
  // The grid is the working copy of the current level and the save puts it in that level's place.
  // It must therefore hold level 1 here, and clearing it below is enough to empty the middle
  // level.
  std::memcpy(editor.grid, &editor.levels[FieldCells], FieldCells);
  editor.SaveCustomLevels();
  SeedFromFile("customlevels", "three", CustomLevelsPath());
  // One empty level between two: the game skips it.
  std::memset(editor.grid, 0, FieldCells);
  editor.SaveCustomLevels();
  SeedFromFile("customlevels", "empty-middle", CustomLevelsPath());
}

void PatternSeeds()
{
  const std::vector<uint8_t> patterns = Patterns();
  Seed("patterns", "patterns.bin", patterns.data(), patterns.size());
  Seed("patterns", "ten", patterns.data(), 10 * FieldCells);
  fs::create_directories(outDir + "/pack-members");
  std::ofstream(outDir + "/pack-members/patterns.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(patterns.data()), 10 * FieldCells);
  // Opening the stream creates the file and nothing is written, which gives the pack a member of
  // zero length.
  std::ofstream(outDir + "/pack-members/empty.bin", std::ios::binary);
  std::ofstream(outDir + "/pack-members/sinusstring.bin", std::ios::binary) << "\x18\x3c\x66";
}

// A glyph sheet in the glyph target's input layout, cut to its first columns.
void SheetSeed(const std::string& name, SDL_Surface* sheet, int charSet)
{
  if (!sheet) return;
  const int width = sheet->w < 600 ? sheet->w : 600;
  const int height = sheet->h < 48 ? sheet->h : 48;
  // Seven header bytes as MakeSheet reads them. A width of 600 is stored as 599, bytes 0x57 and
  // 0x02, and read back as 1 + 599. Four bytes per pixel become depth choice 3, which is 32 bits.
  // The 5 is the space width, and the 1 gives a letter spacing of 1 - 2 = -1.
  std::vector<uint8_t> bytes = {static_cast<uint8_t>((width - 1) & 0xFF),
                                static_cast<uint8_t>((width - 1) >> 8),
                                static_cast<uint8_t>(height - 1),
                                static_cast<uint8_t>(sheet->format->BytesPerPixel - 1),
                                5,
                                1,
                                static_cast<uint8_t>(charSet)};
  SDL_LockSurface(sheet);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch;
    // Only the pixels of the row are copied, not the padding up to the pitch, because the reader
    // expects rows packed tightly.
    bytes.insert(bytes.end(), row, row + width * sheet->format->BytesPerPixel);
  }
  SDL_UnlockSurface(sheet);
  Seed("glyphsheet", name, bytes.data(), bytes.size());
}

void GlyphSheetSeeds()
{
  const struct {
    const char* member;
    // Index into the glyph target's list of sets: 0 is CharSetA, 1 CharSetB, 2 CharSetBig.
    int charSet;
  } sheets[] = {{"font_small.png", 0}, {"font_big.png", 2}, {"font_tutorial.png", 1}};
  for (const auto& s : sheets) {
    std::vector<uint8_t> png = PackMember(s.member);
    if (png.empty()) continue;
    SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The 1 makes IMG_Load_RW close rw itself. The png bytes must stay alive until then, as rw
    // reads straight from them.
    SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!decoded) continue;
    // The game's sheets are ARGB8888 once loaded; without a screen that
    // format is made by hand.
    SDL_Surface* argb = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00,
                                             0x000000FF, 0xFF000000);
    SurfacePtr sheet(argb ? SDL_ConvertSurface(decoded.get(), argb->format, SDL_SWSURFACE) : nullptr);
    if (argb) SDL_FreeSurface(argb);
    SheetSeed(s.member, sheet.get(), s.charSet);
  }
  // A sheet drawn here: three glyphs between magenta markers, at every depth.
  for (int depth : {8, 16, 24, 32}) {
    SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 6, depth, 0, 0, 0, 0);
    if (!sheet) continue;
    if (depth == 8) {
      // In 8 bits SDL_MapRGB picks the nearest palette entry, so magenta and white must be in the
      // palette before anything is drawn.
      SDL_Color colours[2] = {{255, 0, 255, 0}, {255, 255, 255, 0}};
      SDL_SetColors(sheet, colours, 0, 2);
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 255, 255, 255));
    // Markers sit in the top row only. They leave columns 1 to 4, 7 to 12 and 14 to 19 as glyphs,
    // while 5 and 6 touch with nothing between them.
    for (int x : {0, 5, 6, 13, 20}) {
      SDL_Rect marker = {static_cast<Sint16>(x), 0, 1, 1};
      SDL_FillRect(sheet, &marker, SDL_MapRGB(sheet->format, 255, 0, 255));
    }
    SheetSeed("drawn-" + std::to_string(depth), sheet, 0);
    SDL_FreeSurface(sheet);
  }
}

// A session as the recorder writes it: the intro clicked away, the menu,
// a new game, play, pauses, the leave dialog, focus lost and back.
void RecordingSeeds()
{
  const std::string path = scratch + "session.rec";
  struct Step {
    int frame;
    const char* what;
    // Their meaning follows what: button for down and up, x and y for move, key or joystick button
    // and pressed for key and joy, gain and state for active.
    int a, b;
  };
  const Step steps[] = {{3, "down", 1, 0},     {4, "up", 1, 0},      {10, "move", 300, 245},
                        {13, "down", 1, 0},    {14, "up", 1, 0},     {20, "move", 300, 160},
                        {21, "down", 1, 0},    {22, "up", 1, 0},     {30, "down", 3, 0},
                        {31, "up", 3, 0},      {40, "move", 300, 200}, {41, "down", 1, 0},
                        {42, "up", 1, 0},      {60, "key", SDLK_p, 1}, {62, "key", SDLK_p, 0},
                        {70, "key", SDLK_p, 1}, {72, "key", SDLK_p, 0}, {80, "active", 0, 2},
                        {90, "active", 1, 2},  {100, "key", SDLK_ESCAPE, 1},
                        {102, "key", SDLK_ESCAPE, 0}, {110, "joy", 4, 1}, {111, "joy", 4, 0},
                        {120, "quit", 0, 0}};
  CRecorder recorder;
  if (!recorder.Open(path)) return;
  recorder.frame = 0;
  recorder.NoteSeed(12345);
  for (const Step& s : steps) {
    // Only frames with input are started, each before its event is noted; the step changes from 16
    // to 17 ms at frame 50.
    recorder.StartFrame(s.frame, s.frame < 50 ? 16 : 17);
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    const std::string what = s.what;
    if (what == "down" || what == "up") {
      event.type = what == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.button = static_cast<uint8_t>(s.a);
    } else if (what == "move") {
      event.type = SDL_MOUSEMOTION;
      event.motion.x = static_cast<uint16_t>(s.a);
      event.motion.y = static_cast<uint16_t>(s.b);
      // Relative motion is taken from the pointer the recorder holds, so it agrees with the
      // absolute position.
      event.motion.xrel = static_cast<int16_t>(s.a - recorder.pointerX);
      event.motion.yrel = static_cast<int16_t>(s.b - recorder.pointerY);
    } else if (what == "key") {
      event.type = s.b ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.keysym.sym = static_cast<SDLKey>(s.a);
    } else if (what == "active") {
      event.type = SDL_ACTIVEEVENT;
      event.active.gain = static_cast<uint8_t>(s.a);
      event.active.state = static_cast<uint8_t>(s.b);
    } else if (what == "joy") {
      event.type = s.b ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      event.jbutton.button = static_cast<uint8_t>(s.a);
    } else {
      // Any name not matched above ends up here too, so a new kind of step needs its own branch.
      event.type = SDL_QUIT;
    }
    recorder.NoteEvent(event);
    if (s.frame == 40) recorder.NoteAxis(1, -20000);
  }
  // Closed before the file is read back for the two targets that share it.
  recorder.Close();
  SeedFromFile("script", "session.rec", path);
  SeedFromFile("replay", "session.rec", path);
}

// A replay as the game keeps one with a high score: a start state, a few
// frames of input and its end.
void ReplayFileSeeds()
{
  ReplayFile replay;
  replay.score = 1234;
  replay.level = 2;
  replay.name = "Seed";
  ReplayInputWriter writer;
  // The writer fills replay.body from here to End, with frames in rising order. The pointer starts
  // at 320, 240, so the move to 330, 250 carries a relative motion of 10, 10.
  writer.Start(replay.body, 320, 240);
  writer.Step(0, 16);
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 330;
  event.motion.y = 250;
  event.motion.xrel = 10;
  event.motion.yrel = 10;
  writer.Event(3, event);
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  writer.Event(5, event);
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_p;
  writer.Event(9, event);
  writer.Axis(12, 1, -12000);
  writer.Step(20, 17);
  writer.End(40);
  replay.endFrame = 40;
  replay.hasSave = true;
  // The save that SavedGameSeeds left in the player's folder, so that function has to run first.
  replay.save = ReadFile(SavedGamePath());
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  Seed("replayfile", "made.replay", bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR [PACK]\n", argv[0]);
    return 2;
  }
  outDir = argv[1];
  fs::create_directories(outDir);
  scratch = outDir + "/player/";
  fs::create_directories(scratch);
  UserDir = scratch;
  // The writers' own lines are of no interest here.
  std::freopen("/dev/null", "w", stdout);
  // Without a pack the patterns are generated and only the drawn glyph sheets are written.
  if (argc > 2) ResourcePack.Open(argv[2]);
  FillTrigTables();

  SettingsSeeds();
  ComfortsSeeds();
  ScoreSeeds();
  SavedGameSeeds();
  CustomLevelSeeds();
  PatternSeeds();
  GlyphSheetSeeds();
  RecordingSeeds();
  ReplayFileSeeds();
  // Comes last, since the seed functions pass files to each other through this folder.
  fs::remove_all(scratch);
  return 0;
}

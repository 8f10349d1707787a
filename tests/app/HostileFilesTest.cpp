// Every file the game reads from outside, damaged in every ordinary way:
// cut short, grown, emptied, overwritten with noise, blown up to gigabytes,
// replaced by a folder. Each reader refuses what it cannot use, the game goes
// on, and no other file of the player's is touched — nor the damaged one,
// which stays as it was for the player to look at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "frontend/MainMenu.h"
#include "game/BrickRecord.h"
#include "game/BrixarGame.h"
#include "levels/GenerateLevel.h"
#include "levels/LevelEditor.h"
#include "media/ResourcePack.h"
#include "objects/Bonus.h"

namespace fs = std::filesystem;

namespace {

std::string Noise(size_t size, unsigned seed)
{
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// One way of damaging a file. A "file" of -1 size means the damage is done
// to the path itself (a huge sparse file, a folder).
struct Damage {
  const char* what;
  std::function<std::string(const std::string& good)> bytes;
  std::function<void(const std::string& path)> inPlace;
};

const std::vector<Damage>& Damages()
{
  static const std::vector<Damage> damages = {
      {"zero-length", [](const std::string&) { return std::string(); }, nullptr},
      {"one byte short", [](const std::string& g) { return g.substr(0, g.size() - 1); }, nullptr},
      {"cut in half", [](const std::string& g) { return g.substr(0, g.size() / 2); }, nullptr},
      {"one byte long", [](const std::string& g) { return g + 'x'; }, nullptr},
      {"a megabyte of noise longer", [](const std::string& g) { return g + Noise(1 << 20, 1); }, nullptr},
      {"noise of the same size", [](const std::string& g) { return Noise(g.size(), 2); }, nullptr},
      {"seven bytes of noise", [](const std::string&) { return Noise(7, 3); }, nullptr},
      {"first byte flipped", [](const std::string& g) { return std::string(1, static_cast<char>(~g[0])) + g.substr(1); }, nullptr},
      // Sparse: three gigabytes that take no room on the disk.
      {"three gigabytes", nullptr,
       [](const std::string& path) {
         int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, off_t(3) << 30), 0);
         ::close(fd);
       }},
      {"a folder", nullptr, [](const std::string& path) { fs::create_directories(path + "/inside"); }},
  };
  return damages;
}

// Ten layouts with a few plain bricks each.
std::vector<uint8_t> TenPatterns()
{
  std::vector<uint8_t> data(10 * FieldCells, 0);
  for (int n = 0; n < 10; ++n)
    for (int c = 0; c < 6; ++c) data[n * FieldCells + c * FieldRows + n % FieldRows] = 1 + n;
  return data;
}

std::string Quietly(const std::function<void()>& action)
{
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

// What a file holds now: its bytes, or a mark for a path that is no plain
// file (a huge sparse file is compared by its size).
std::string Contents(const std::string& path)
{
  std::error_code error;
  if (fs::is_directory(path, error)) return "<folder>";
  if (!fs::exists(path, error)) return "<missing>";
  const auto size = fs::file_size(path, error);
  if (size > (64u << 20)) return "<" + std::to_string(size) + " bytes>";
  return ReadWholeFile(path);
}

class HostileFilesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    StartScriptedPlatform();
    FillTrigTables();
    CreateKeyArrays(SDLK_LAST);
  }

  void SetUp() override
  {
    root = MakeTempDir("hostile");
    UserDir = root + "/";
    fs::create_directories(UserDir);
    PlayerFilesWritable = true;
    AudioAvailable = false;
    patternsPending = false;
    const std::vector<uint8_t> patterns = TenPatterns();
    BrixarGame.generator.SetPatterns(patterns.data(), patterns.size());
    WriteGoodFiles();
  }
  void TearDown() override
  {
    fs::remove_all(root);
    ResetSettingsToDefaults();
  }

  // A player's folder after some games: settings of their own, a full score
  // table, a game saved on level 4 with a stack, three custom levels.
  void WriteGoodFiles()
  {
    ResetSettingsToDefaults();
    MusicVolume = 7;
    SoundVolume = 9;
    DepthIndex = 2;
    AutoUseBonuses = false;
    for (HighScoreEntry& entry : HighScoreTable) entry = HighScoreEntry{};
    for (int i = 0; i < HighScoreCount; ++i) InsertHighScoreEntry(100 * (i + 1), i);
    Quietly([] { SavePlayerFiles(); });

    SavedGame game;
    game.header.level = 3;
    game.header.score = 4321;
    game.header.lives = 2;
    game.header.levelKind = -1;
    for (int i = 0; i < 5; ++i) {
      Brick brick;
      brick.x = FieldLeft + BrickWidth * i;
      brick.y = FieldTop + BrickHeight * 2;
      brick.kind = static_cast<uint8_t>(1 + i);
      std::array<uint8_t, SaveBrickRecordSize> record;
      EncodeBrick(brick, record.data());
      game.bricks.push_back(record);
    }
    game.stack = {3, 5, 7};
    ASSERT_TRUE(WriteSavedGame(SavedGamePath(), game));

    std::string levels(3 * FieldCells, '\0');
    for (size_t i = 0; i < levels.size(); i += 5) levels[i] = static_cast<char>(1 + i % 40);
    WriteWholeFile(CustomLevelsPath(), levels);

    for (const char* name : {"config", "scores", "save", "customlevels"})
      good[name] = ReadWholeFile(UserDir + name);
  }

  // The start-up and every reader of the player's files, as a session that
  // opens the new-game dialog, continues, plays, and opens the editor and a
  // custom-levels game would run them.
  void RunTheGameOverThem()
  {
    ResetSettingsToDefaults();
    Quietly([] { LoadPlayerFiles(); });
    EXPECT_TRUE(SoundVolume >= 0 && SoundVolume <= 10 && MusicVolume >= 0 && MusicVolume <= 10);
    EXPECT_TRUE(DepthIndex >= 0 && DepthIndex < 5);
    for (const HighScoreEntry& entry : HighScoreTable)
      EXPECT_NE(std::memchr(entry.name, 0, sizeof entry.name), nullptr);

    Quietly([] { MainMenu.OpenMenuScreen(NewGameScreen, false); });
    const bool available = MainMenu.savedGameAvailable;
    SeedGameRandom(5);
    Quietly([&] {
      ASSERT_TRUE(BrixarGame.ContinueGame());
      // A save that cannot be used starts a new game from the first level.
      if (!available) {
        EXPECT_EQ(BrixarGame.level, 0);
      }
      if (BrixarGame.phase == LevelIntro) BrixarGame.EscapeAction();
      for (int frame = 0; frame < 60; ++frame) {
        AdvanceFrameClock(16);
        FrameScale = 16 / 6.0;
        LeftButton = frame % 10 == 0;
        if (BrixarGame.GameTick()) break;
      }
    });
    Bonuses.ClearBonuses(true);

    LevelEditor editor;
    Quietly([&] { editor.LoadCustomLevels(); });
    EXPECT_GE(editor.count, 1);
    EXPECT_EQ(editor.levels.size(), static_cast<size_t>(editor.count) * FieldCells);
    std::vector<Brick> bricks;
    Quietly([&] {
      for (int level : {0, 2, 5}) {
        BrixarGame.generator.Generate(level, true, bricks);
        EXPECT_FALSE(bricks.empty());
        EXPECT_LE(bricks.size(), static_cast<size_t>(FieldCells));
      }
    });
  }

  std::string root;
  std::map<std::string, std::string> good;
};

// ---------------------------------------------------------------- the player's files

TEST_F(HostileFilesTest, EachDamagedPlayerFileIsRefusedAndTheOthersAreKept)
{
  for (const char* name : {"config", "scores", "save", "customlevels"}) {
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(std::string(name) + ", " + damage.what);
      fs::remove_all(root);
      fs::create_directories(UserDir);
      for (const auto& [file, bytes] : good) WriteWholeFile(UserDir + file, bytes);
      const std::string path = UserDir + name;
      if (damage.bytes) {
        WriteWholeFile(path, damage.bytes(good[name]));
      } else {
        fs::remove(path);
        damage.inPlace(path);
      }
      const std::string damaged = Contents(path);

      RunTheGameOverThem();

      // A save the game could not continue is not offered; these damages
      // leave none it could.
      EXPECT_EQ(MainMenu.savedGameAvailable, std::string(name) != "save");
      // Nothing was written, renamed or removed.
      EXPECT_EQ(Contents(path), damaged);
      for (const auto& [file, bytes] : good) {
        if (file != name) {
          EXPECT_TRUE(Contents(UserDir + file) == bytes) << file << " changed";
        }
      }
    }
  }
}

// A level's save that cannot be written (here a folder holds its name, as a
// full disk or a read-only folder would refuse it) is marked for the level
// intro's notice, and the next save that works clears the mark.
TEST_F(HostileFilesTest, ASaveThatCannotBeWrittenIsMarkedForTheLevelIntro)
{
  fs::remove(SavedGamePath());
  fs::create_directories(SavedGamePath() + "/inside");
  SeedGameRandom(5);
  std::string out = Quietly([] {
    ASSERT_TRUE(BrixarGame.NewGame(false));
    BrixarGame.StartLevel(1, false);
  });
  EXPECT_TRUE(BrixarGame.saveFailed);
  EXPECT_NE(out.find("error (21) - Is a directory: '" + SavedGamePath() + "'"), std::string::npos) << out;
  // A resumed level writes nothing and shows no notice.
  Quietly([] { BrixarGame.StartLevel(1, true); });
  EXPECT_FALSE(BrixarGame.saveFailed);
  fs::remove_all(SavedGamePath());
  Quietly([] { BrixarGame.StartLevel(2, false); });
  EXPECT_FALSE(BrixarGame.saveFailed);
  EXPECT_TRUE(fs::is_regular_file(SavedGamePath()));
  Bonuses.ClearBonuses(true);
}

// Gigabytes of empty records (zeros, as a disk error or a careless copy
// leaves them) are walked only up to a bound, then the custom game plays the
// internal layout: without the bound a level start took minutes.
TEST_F(HostileFilesTest, GigabytesOfEmptyCustomLevelsStartALevelAtOnce)
{
  int fd = ::open(CustomLevelsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t(3) << 30), 0);
  ::close(fd);
  std::vector<Brick> bricks;
  const std::string log = Quietly([&] { BrixarGame.generator.Generate(0, true, bricks); });
  size_t skipped = 0;
  for (size_t at = log.find("skip to next"); at != std::string::npos; at = log.find("skip to next", at + 1))
    ++skipped;
  // Each record counted, and the level number one past them, as the walk goes.
  EXPECT_EQ(skipped, 65536u + 1);
  EXPECT_NE(log.find("Custom level empty, switch to internal levels"), std::string::npos);
  EXPECT_FALSE(bricks.empty());
}

// A saved game with bricks the game never writes: positions that are no
// number, far off the screen or of no pixel an int can hold, a flash beyond
// its sheet, hits that cannot be counted down. The bricks that cannot be
// placed are left out, the others lose what cannot be drawn, and the game
// plays on with them.
TEST_F(HostileFilesTest, ImpossibleBricksOfASavedGameAreLeftOutOrMadeHarmless)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double x, y;
    int32_t flashColumn, flashFrame, hits;
    bool kept;
  } cases[] = {
      {"a plain brick", 70, 160, -1, 0, -1, true},
      {"x not a number", nan, 160, -1, 0, -1, false},
      {"y infinite", 90, -inf, -1, 0, -1, false},
      {"x beyond any int", 1e300, 160, -1, 0, -1, false},
      {"y above the screen", 110, -31, -1, 0, -1, false},
      {"flash column 7", 130, 160, 7, 0, -1, true},
      {"flash frame beyond the sheet", 150, 160, 1, 666120474, -1, true},
      {"a flash that has ended", 170, 160, -1, 10, -1, true},
      {"hits that cannot be counted down", 190, 160, -1, 0, std::numeric_limits<int32_t>::min(), true},
  };
  SavedGame game;
  game.header.level = 2;
  game.header.levelKind = -1;
  game.header.lives = 3;
  for (const Case& c : cases) {
    Brick brick;
    brick.x = c.x;
    brick.y = c.y;
    brick.kind = 81;  // very strong: hits count
    brick.flashColumn = c.flashColumn;
    brick.flashFrame = c.flashFrame;
    brick.hits = c.hits;
    std::array<uint8_t, SaveBrickRecordSize> record;
    EncodeBrick(brick, record.data());
    game.bricks.push_back(record);
  }
  ASSERT_TRUE(WriteSavedGame(SavedGamePath(), game));

  Quietly([] { ASSERT_TRUE(BrixarGame.ContinueGame()); });
  ASSERT_EQ(BrixarGame.level, 2) << "the save itself is good and is continued";
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.kept) continue;
    ASSERT_LT(next, BrixarGame.bricks.size());
    const Brick& brick = BrixarGame.bricks[next++];
    EXPECT_EQ(brick.x, c.x);
    const bool flashFits = c.flashColumn == -1 || (c.flashColumn <= 1 && c.flashFrame >= 0 && c.flashFrame <= 9);
    EXPECT_EQ(brick.flashColumn, flashFits ? c.flashColumn : -1);
    EXPECT_EQ(brick.flashFrame, flashFits ? c.flashFrame : 0);
    EXPECT_EQ(brick.hits, c.hits < -1 ? -1 : c.hits);
  }
  EXPECT_EQ(next, BrixarGame.bricks.size());

  // Played on, every brick drawn and hit (the sanitized build watches the arithmetic).
  Quietly([] {
    BrixarGame.EscapeAction();
    for (size_t i = 0; i < BrixarGame.bricks.size(); ++i) BrixarGame.HitBrick(static_cast<int>(i), false);
    for (int frame = 0; frame < 30; ++frame) {
      AdvanceFrameClock(16);
      FrameScale = 16 / 6.0;
      BrixarGame.GameTick();
    }
  });
  Bonuses.ClearBonuses(true);
}

// A saved game whose figures sit at the ends of their range: the intro shows
// the level, the HUD the score and the lives, a caught capsule or a brick
// adds points, a lost ball takes a life. The sanitized build watches each
// sum for an overflow.
TEST_F(HostileFilesTest, SavedFiguresAtTheEndsOfTheirRangePlayWithoutOverflow)
{
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  const struct {
    const char* what;
    int32_t level, score, lives, pointsToNextLife;
  } cases[] = {
      {"the last level", Max, 0, 3, 5000},
      {"the highest score", 3, Max, 3, 5000},
      {"the lowest score", 3, Min, 3, 5000},
      {"the most lives", 3, 0, Max, 5000},
      {"the fewest lives", 3, 0, Min, 5000},
      {"a life long overdue", 3, 0, 3, Min},
      {"a life far away", 3, 0, 3, Max},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SavedGame game;
    game.header.level = c.level;
    game.header.score = c.score;
    game.header.lives = c.lives;
    game.header.pointsToNextLife = c.pointsToNextLife;
    game.header.levelKind = -1;
    Brick brick;
    brick.x = FieldLeft;
    brick.y = FieldTop;
    brick.kind = 1;
    std::array<uint8_t, SaveBrickRecordSize> record;
    EncodeBrick(brick, record.data());
    game.bricks.push_back(record);
    ASSERT_TRUE(WriteSavedGame(SavedGamePath(), game));
    Quietly([] {
      MainMenu.OpenMenuScreen(NewGameScreen, false);
      ASSERT_TRUE(BrixarGame.ContinueGame());
      BrixarGame.GameTick();  // the level's intro
      BrixarGame.EscapeAction();
      BrixarGame.AddScore(5000);
      BrixarGame.HitBrick(0, true);
      for (int frame = 0; frame < 20; ++frame) {
        AdvanceFrameClock(16);
        FrameScale = 16 / 6.0;
        BrixarGame.GameTick();
      }
      BrixarGame.LoseBall();
    });
    for (int32_t figure : {BrixarGame.level, BrixarGame.score, BrixarGame.lives, BrixarGame.pointsToNextLife})
      EXPECT_TRUE(figure >= -1000010000 && figure <= 1000010000) << figure;
    Bonuses.ClearBonuses(true);
  }
}

// ---------------------------------------------------------------- the game's own data

std::string SmallPack(const std::vector<std::pair<std::string, std::string>>& members)
{
  std::string bytes(PackHeaderSize + members.size() * PackEntrySize, '\0');
  PutPackUint32(reinterpret_cast<uint8_t*>(&bytes[0]), PackMagic);
  uint8_t count[4];
  PutPackUint32(count, static_cast<uint32_t>(members.size()));
  XorPackBytes(count, 4);
  std::memcpy(&bytes[4], count, 4);
  for (size_t i = 0; i < members.size(); ++i) {
    PackEntry entry{};
    std::strncpy(entry.name, members[i].first.c_str(), PackNameSize - 1);
    entry.offset = static_cast<uint32_t>(bytes.size() + 0);
    entry.size = static_cast<uint32_t>(members[i].second.size());
    std::string data = members[i].second;
    XorPackBytes(reinterpret_cast<uint8_t*>(&data[0]), data.size());
    uint8_t raw[PackEntrySize];
    EncodePackEntry(entry, raw);
    std::memcpy(&bytes[PackHeaderSize + i * PackEntrySize], raw, PackEntrySize);
    bytes += data;
  }
  return bytes;
}

TEST_F(HostileFilesTest, DamagedPackIsRefusedOrReadWhole)
{
  const std::vector<uint8_t> ten = TenPatterns();
  const std::string patterns(ten.begin(), ten.end());
  const std::string goodPack = SmallPack({{"patterns.bin", patterns}, {"note.txt", "hello"}});
  const std::string path = root + "/brixar.pak";
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.what);
    fs::remove_all(path);
    if (damage.bytes)
      WriteWholeFile(path, damage.bytes(goodPack));
    else
      damage.inPlace(path);
    bool opened = false;
    Quietly([&] { opened = ResourcePack.Open(path.c_str()); });
    // Bytes past the last member hurt nothing; anything else that opens
    // must still hand out whole members.
    const std::string what = damage.what;
    if (what == "one byte long" || what == "a megabyte of noise longer") {
      EXPECT_TRUE(opened);
    }
    if (opened) {
      CGenerateLevel generator;
      Quietly([&] { generator.LoadPatterns(); });
      if (generator.Usable()) {
        EXPECT_EQ(generator.patternData, ten);
      }
    } else {
      EXPECT_TRUE(ResourcePack.directory.empty());
    }
    Quietly([] { ResourcePack.Open("/nonexistent/brixar.pak"); });
  }
}

TEST_F(HostileFilesTest, DamagedPatternFileEitherBuildsWholeLevelsOrNoGame)
{
  const std::vector<uint8_t> ten = TenPatterns();
  const std::string goodPatterns(ten.begin(), ten.end());
  for (const Damage& damage : Damages()) {
    if (!damage.bytes) continue;
    SCOPED_TRACE(damage.what);
    const std::string bytes = damage.bytes(goodPatterns);
    BrixarGame.generator.SetPatterns(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Short of ten layouts there is no game; with them every level is whole.
    const bool usable = bytes.size() >= 10u * FieldCells;
    EXPECT_EQ(BrixarGame.generator.Usable(), usable);
    bool started = false;
    Quietly([&] { started = BrixarGame.NewGame(false); });
    EXPECT_EQ(started, usable);
    std::vector<Brick> bricks;
    Quietly([&] {
      for (int level : {0, 9, 10, 31}) {
        BrixarGame.generator.Generate(level, false, bricks);
        for (const Brick& b : bricks) EXPECT_TRUE(b.kind >= 1 && b.kind <= 90);
        if (!usable) {
          EXPECT_TRUE(bricks.empty());
        }
      }
    });
  }
}

TEST_F(HostileFilesTest, DamagedRecordingsAreRefusedByLineOrReadInRange)
{
  const std::string recording = ReadWholeFile(std::string(BRIXAR_SOURCE_DIR) + "/tests/golden/life_lost.rec");
  ASSERT_FALSE(recording.empty());
  std::vector<std::pair<std::string, std::string>> scripts;
  for (const Damage& damage : Damages())
    if (damage.bytes) scripts.push_back({damage.what, damage.bytes(recording)});
  scripts.push_back({"a line of a megabyte", "0 key " + std::string(1 << 20, 'a') + "\n"});
  scripts.push_back({"frames past any int", "99999999999999999999 quit\n"});
  scripts.push_back({"numbers past their range", "0 mouse 640 480\n"});
  scripts.push_back({"a seed past 32 bits", "0 seed 4294967296\n"});
  scripts.push_back({"nothing after the command", "0 mouse\n"});
  scripts.push_back({"zero bytes in a line", std::string("0 qu\0it\n", 8)});
  for (const auto& [what, text] : scripts) {
    SCOPED_TRACE(what);
    std::vector<ScriptCommand> commands;
    std::string error;
    if (ParseScript(text, commands, error)) {
      for (const ScriptCommand& c : commands) EXPECT_GE(c.frame, 0);
    } else {
      EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
  }
}

}  // namespace

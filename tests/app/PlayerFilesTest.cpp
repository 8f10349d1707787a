// Settings, high scores and the saved game on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TestSupport.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/PlayerFiles.h"
#include "frontend/MainMenu.h"
#include "replay/GameRecording.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------- fsync and rename, watched

// This test program is linked with fsync and rename wrapped (tests/CMakeLists.txt),
// so a test can see in which order the safe writer calls them. Each call is
// logged with the inode and size of the file it touches.
namespace {

// One logged call. For a rename the inode and size are those of the source name, and isDirectory
// is set to false without looking; for an fsync all three describe the open descriptor.
struct FileCall {
  bool isRename;
  bool isDirectory;
  ino_t inode;
  off_t size;
};
// Null means calls pass through unlogged. A test points this at a vector of its own and must set
// it back to null before that vector goes out of scope, since the wrappers would otherwise append
// to a dead object.
std::vector<FileCall>* fileCalls = nullptr;

}  // namespace

// With the linker's --wrap option, a call to fsync lands in __wrap_fsync, and __real_fsync names
// the C library's function. The same holds for rename.
extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd)
{
  struct stat st;
  // The entry is taken before the real call, so the size shows how much had been written when the
  // flush was asked for.
  if (fileCalls && ::fstat(fd, &st) == 0)
    fileCalls->push_back({false, S_ISDIR(st.st_mode), st.st_ino, st.st_size});
  return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to)
{
  struct stat st;
  // The stat has to come before the real rename, because afterwards the old name no longer exists.
  if (fileCalls && ::stat(from, &st) == 0) fileCalls->push_back({true, false, st.st_ino, st.st_size});
  return __real_rename(from, to);
}

namespace {

// Works on its own copy, so the argument stays as it was. As scrambling is its own inverse, the
// tests use this one helper both to build scrambled files and to read them back in plain form.
std::string Scrambled(std::string bytes)
{
  ScrambleBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

// Spells out the low byte first whatever the host's byte order: 12345 is 0x3039 and becomes 39 30
// 00 00. The cast to unsigned makes the shift well defined for negative values, so -1 gives four
// FF bytes.
std::string Le32(int32_t value)
{
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
  return s;
}

// A plain 108-byte high-score entry.
std::string ScoreEntry(const std::string& name, int32_t level, int32_t score)
{
  // The replace overwrites as many bytes as it inserts, so the name field stays 100 bytes with
  // zeros behind the name. This holds for names of up to 100 characters; a longer one would push
  // the level and score out of place.
  std::string entry(100, '\0');
  entry.replace(0, name.size(), name);
  return entry + Le32(level) + Le32(score);
}

class PlayerFilesTest : public ::testing::Test {
protected:
  // The tests share the game's global variables within one process, so settings, table and entry
  // index are put into a known state before each test. The user folder is only named here; tests
  // that place files in it create it first.
  void SetUp() override
  {
    // As the shell's start-up does: the menus and the replays behind the hooks.
    InstallMenuHooks();
    InstallReplayHooks();
    root = MakeTempDir("player");
    // No separator is added between the two parts, so root has to end in a slash. Later tests
    // build on UserDir in the same way.
    UserDir = root + "home/.brixar/";
    ResetSettingsToDefaults();
    std::memset(HighScoreTable, 0, sizeof HighScoreTable);
    NewEntryIndex = -1;
  }
  // Clearing UserDir keeps a later test from writing below the removed folder by accident, and the
  // reset stops changed settings from leaking into other tests.
  void TearDown() override
  {
    fs::remove_all(root);
    UserDir.clear();
    ResetSettingsToDefaults();
  }

  // Runs the action and returns what it printed to stdout, which is where the error lines of the
  // load and save calls are checked. Captures cannot be nested. Some callers drop the result and
  // use this just to keep expected error lines out of the test log.
  template <typename F>
  std::string Captured(F action)
  {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
  }

  std::string root;
};

TEST(ScrambleBytesTest, IsItsOwnInverseAndRestartsEveryBlock)
{
  std::string plain;
  // Because 7 is odd, i * 7 + 3 runs through all 256 byte values before it repeats, so the sample
  // is not limited to text.
  for (int i = 0; i < 1080; ++i) plain += static_cast<char>(i * 7 + 3);
  // The last three lengths are block sizes in the real files: 4 for a stack entry, 48 for the save
  // header or a brick record, 1080 for the whole score table. Zero checks that an empty block is
  // accepted.
  for (size_t length : {size_t(0), size_t(1), size_t(4), size_t(48), size_t(1080)}) {
    SCOPED_TRACE(length);
    std::string block = plain.substr(0, length);
    EXPECT_EQ(Scrambled(Scrambled(block)), block);
    // The key starts afresh at every call, so a prefix scrambles the same way.
    EXPECT_EQ(Scrambled(block), Scrambled(plain).substr(0, length));
  }
  // A block of zeros shows the key stream itself: it must change from byte to
  // byte, or the scrambling would be a single XOR.
  std::string key = Scrambled(std::string(256, '\0'));
  EXPECT_NE(key, std::string(256, key[0]));
  EXPECT_NE(Scrambled(plain), plain);
}

// Starts with no user folder at all. Loading must report both files with error 2, create the
// folder and leave the defaults standing; saving afterwards must be silent.
TEST_F(PlayerFilesTest, FirstRunReportsBothFilesAndKeepsDefaults)
{
  std::string out = Captured([] { LoadPlayerFiles(); });
  EXPECT_EQ(out, "error (2) - No such file or directory: '" + SettingsFilePath() + "'\n" +
                     "error (2) - No such file or directory: '" + ScoresFilePath() + "'\n");
  EXPECT_TRUE(fs::is_directory(UserDir));
  EXPECT_EQ(MusicVolume, 3);
  EXPECT_EQ(SoundVolume, 4);
  EXPECT_TRUE(Fullscreen);
  EXPECT_FALSE(UseOpenGL);
  EXPECT_EQ(DepthIndex, 0);
  EXPECT_FALSE(ShowFps);
  EXPECT_TRUE(TutorialHints);
  EXPECT_TRUE(AutoUseBonuses);
  for (const HighScoreEntry& entry : HighScoreTable) {
    EXPECT_STREQ(entry.name, "");
    EXPECT_EQ(entry.level, 0);
    EXPECT_EQ(entry.score, 0);
  }

  out = Captured([] { SavePlayerFiles(); });
  EXPECT_EQ(out, "");
  // The settings file is 17 plain bytes without padding: music at 0, sound at 4, Fullscreen at 8,
  // UseOpenGL at 9, DepthIndex at 10, ShowFps at 14, TutorialHints at 15 and AutoUseBonuses at 16.
  // The strings carry explicit lengths because a zero byte would otherwise end them.
  EXPECT_EQ(ReadWholeFile(UserDir + "config"),
            Le32(3) + Le32(4) + std::string("\1\0", 2) + Le32(0) + std::string("\0\1\1", 3));
  // Unlike the settings, the scores are scrambled, as a single block of 10 x 108 bytes.
  EXPECT_EQ(ReadWholeFile(UserDir + "scores"), Scrambled(std::string(1080, '\0')));
}

TEST_F(PlayerFilesTest, SettingsAndScoresRoundTripByteForByte)
{
  std::string scores;
  for (int i = 0; i < 10; ++i)
    scores += ScoreEntry(i % 3 ? "Player " + std::to_string(i) : std::string(99, 'x'), 20 - i,
                         100000 - i * 999);
  const std::string settingsFixtures[] = {
      Le32(7) + Le32(2) + std::string("\0\1", 2) + Le32(3) + std::string("\1\0\0", 3),
      Le32(10) + Le32(0) + std::string("\1\1", 2) + Le32(4) + std::string("\1\1\1", 3),
  };
  for (const std::string& settings : settingsFixtures) {
    fs::create_directories(UserDir);
    WriteWholeFile(UserDir + "config", settings);
    WriteWholeFile(UserDir + "scores", Scrambled(scores));
    ResetSettingsToDefaults();
    EXPECT_EQ(Captured([] { LoadPlayerFiles(); }), "");
    // Looking at the first byte alone is enough, as the volumes in both fixtures are below 128 and
    // their upper three bytes are zero.
    EXPECT_EQ(MusicVolume, static_cast<int32_t>(settings[0]));
    EXPECT_EQ(ShowFps, settings[14] != 0);
    // With the folder gone, the bytes compared below can only come from the values in memory, and
    // the save has to create the folder again.
    fs::remove_all(UserDir);

    EXPECT_EQ(Captured([] { SavePlayerFiles(); }), "");
    EXPECT_EQ(ReadWholeFile(UserDir + "config"), settings);
    EXPECT_EQ(ReadWholeFile(UserDir + "scores"), Scrambled(scores));
  }
  EXPECT_STREQ(HighScoreTable[1].name, "Player 1");
  EXPECT_EQ(HighScoreTable[1].level, 19);
  EXPECT_EQ(HighScoreTable[9].score, 100000 - 9 * 999);
}

// The two kinds of setting are repaired differently. Volumes are clamped to 0..10, so -2 becomes 0
// and 11 becomes 10. The depth index wraps around five values instead: 5 becomes 0, 7 becomes 2
// and -1 becomes 4.
TEST_F(PlayerFilesTest, DamagedSettingsAreBroughtIntoRange)
{
  struct Case {
    int32_t music, sound, depth;
    int32_t wantMusic, wantSound, wantDepth;
  };
  const Case cases[] = {
      {-2, 11, 5, 0, 10, 0},          {0x12345678, -0x7FFFFFFF, -1, 10, 0, 4},
      {10, 0, 4, 10, 0, 4},           {3, 4, 7, 3, 4, 2},
  };
  fs::create_directories(UserDir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    WriteWholeFile(UserDir + "config", Le32(c.music) + Le32(c.sound) + std::string("\1\0", 2) +
                                           Le32(c.depth) + std::string("\0\1\1", 3));
    Captured([] { LoadPlayerFiles(); });
    EXPECT_EQ(MusicVolume, c.wantMusic);
    EXPECT_EQ(SoundVolume, c.wantSound);
    EXPECT_EQ(DepthIndex, c.wantDepth);
  }
}

// A folder in place of each file gives error 21 rather than error 2, and the defaults must survive
// that as well.
TEST_F(PlayerFilesTest, UnreadableFilesReportAndKeepDefaults)
{
  fs::create_directories(UserDir + "config");
  fs::create_directories(UserDir + "scores");
  std::string out = Captured([] { LoadPlayerFiles(); });
  EXPECT_EQ(out, "error (21) - Is a directory: '" + SettingsFilePath() + "'\n" +
                     "error (21) - Is a directory: '" + ScoresFilePath() + "'\n");
  EXPECT_EQ(MusicVolume, 3);
  EXPECT_TRUE(AutoUseBonuses);
}

TEST_F(PlayerFilesTest, ShortSettingsFileKeepsDefaultsForMissingFields)
{
  // Each field here differs from its default, so a field that was read can be told from one that
  // was left alone.
  const std::string full = Le32(9) + Le32(8) + std::string("\0\1", 2) + Le32(2) +
                           std::string("\1\0\0", 3);
  struct Case {
    size_t length;
    int32_t music, sound;
    bool fullscreen;
    int32_t depth;
    bool autoUse;
  };
  // The lengths fall around field borders. With 3 bytes the music volume is incomplete and stays
  // 3; with 4 it becomes 9. With 13 bytes the depth at 10..13 lacks its last byte and stays 0,
  // with 16 it is 2. Only the 17th byte turns AutoUseBonuses off.
  const Case cases[] = {
      {0, 3, 4, true, 0, true},  {3, 3, 4, true, 0, true},  {4, 9, 4, true, 0, true},
      {9, 9, 8, false, 0, true}, {13, 9, 8, false, 0, true}, {16, 9, 8, false, 2, true},
      {17, 9, 8, false, 2, false},
  };
  fs::create_directories(UserDir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // Loading leaves missing fields untouched, so without this reset a case would inherit values
    // read by the one before it.
    ResetSettingsToDefaults();
    WriteWholeFile(UserDir + "config", full.substr(0, c.length));
    Captured([] { LoadPlayerFiles(); });
    EXPECT_EQ(MusicVolume, c.music);
    EXPECT_EQ(SoundVolume, c.sound);
    EXPECT_EQ(Fullscreen, c.fullscreen);
    EXPECT_EQ(DepthIndex, c.depth);
    EXPECT_EQ(AutoUseBonuses, c.autoUse);
  }
}

TEST_F(PlayerFilesTest, DamagedScoreFileIsReadSafely)
{
  std::string scores = ScoreEntry("", 4, 777);
  // Swaps 100 bytes for 100 bytes, so the entry keeps its 108-byte size and the level follows
  // directly after the last A.
  scores.replace(0, 100, std::string(100, 'A'));  // no zero byte in the name
  for (int i = 1; i < 10; ++i) scores += ScoreEntry("Name" + std::to_string(i), i, 1000 - i);
  fs::create_directories(UserDir);

  // Whole file, first name unterminated: cut at 99 characters.
  WriteWholeFile(UserDir + "scores", Scrambled(scores));
  Captured([] { LoadPlayerFiles(); });
  // Building a string from the name stops at the first zero, so a length of 99 shows that the last
  // byte of the field was made zero.
  EXPECT_EQ(std::string(HighScoreTable[0].name), std::string(99, 'A'));
  EXPECT_EQ(HighScoreTable[0].score, 777);

  // A file that ends inside entry 4: entries 0..3 whole, 4 only its name
  // start, the rest empty.
  WriteWholeFile(UserDir + "scores", Scrambled(scores).substr(0, 4 * 108 + 3));
  Captured([] { LoadPlayerFiles(); });
  EXPECT_STREQ(HighScoreTable[3].name, "Name3");
  EXPECT_EQ(HighScoreTable[3].score, 997);
  // The cut leaves 435 bytes, of which the last three are the start of "Name4". They still decode
  // correctly because the key depends only on the position from the start of the block.
  EXPECT_STREQ(HighScoreTable[4].name, "Nam");
  EXPECT_EQ(HighScoreTable[4].score, 0);
  // The first load filled this place with "Name9", so an empty name here proves that a short file
  // also clears the entries it does not reach.
  EXPECT_STREQ(HighScoreTable[9].name, "");
  EXPECT_EQ(HighScoreTable[9].score, 0);
}

TEST_F(PlayerFilesTest, InsertHighScoreEntry)
{
  auto fill = [] {
    for (int i = 0; i < 10; ++i) {
      // Filling the whole name with 'z' leaves junk behind the one-letter name. The later
      // comparison over the full field then fails unless the new name is padded with zeros to its
      // end.
      std::memset(HighScoreTable[i].name, 'z', sizeof HighScoreTable[i].name);
      HighScoreTable[i].name[1] = '\0';
      HighScoreTable[i].name[0] = static_cast<char>('a' + i);
      HighScoreTable[i].level = i;
      // 1000, 900, 900, 700, ... 100: a tie at places 2 and 3.
      HighScoreTable[i].score = i == 2 ? 900 : 1000 - 100 * i;
    }
  };
  struct Case {
    int32_t score;
    int index;
  };
  // A new score goes below equal ones: 900 lands at place 3, after both entries of 900, while 901
  // goes in at place 1. The same rule keeps 100 out of the table, because it only ties with the
  // last entry.
  const Case cases[] = {
      {5000, 0}, {1000, 1}, {901, 1}, {900, 3}, {101, 9}, {100, -1}, {0, -1}, {-5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    fill();
    // An arbitrary mark: a score that is turned down must leave the index at 7, not reset it to
    // -1.
    NewEntryIndex = 7;
    EXPECT_EQ(InsertHighScoreEntry(c.score, 42), c.index);
    if (c.index < 0) {
      EXPECT_EQ(NewEntryIndex, 7);
      EXPECT_EQ(HighScoreTable[9].score, 100);
      EXPECT_EQ(HighScoreTable[9].name[0], 'j');
      continue;
    }
    EXPECT_EQ(NewEntryIndex, c.index);
    const HighScoreEntry& entry = HighScoreTable[c.index];
    EXPECT_EQ(std::string(entry.name, sizeof entry.name), "Anonymous" + std::string(91, '\0'));
    EXPECT_EQ(entry.level, 42);
    EXPECT_EQ(entry.score, c.score);
    // Above the new entry nothing moved, below it everything moved one down
    // and the old tenth entry is gone.
    for (int i = 0; i < 10; ++i) {
      if (i == c.index) continue;
      // The letters record the old places. With 901 at place 1, place 0 still shows 'a', place 2
      // shows 'b' and place 9 shows 'i', while 'j' has dropped out.
      char expected = static_cast<char>('a' + (i < c.index ? i : i - 1));
      EXPECT_EQ(HighScoreTable[i].name[0], expected) << "place " << i;
    }
  }
}

TEST_F(PlayerFilesTest, InsertHighScoreOpensTheNameEntry)
{
  MainMenu.screen = TopMenu;
  MainMenu.nameEntryActive = false;
  // The table holds only zeros after SetUp, so any positive score takes the first place.
  InsertHighScore(250, 3);
  EXPECT_EQ(MainMenu.screen, HighScoreScreen);
  EXPECT_TRUE(MainMenu.nameEntryActive);
  EXPECT_EQ(NewEntryIndex, 0);
  EXPECT_STREQ(HighScoreTable[0].name, "Anonymous");
  EXPECT_EQ(HighScoreTable[0].level, 3);
  // Leave the menu and the pointer as the other tests expect them.
  MainMenu.screen = TopMenu;
  MainMenu.nameEntryActive = false;
  SetMenuPointer(false);
}

// ---------------------------------------------------------------- saved game

class SavedGameTest : public PlayerFilesTest {
protected:
  void SetUp() override
  {
    // Must run first, as it sets UserDir, from which the folder and the path below are made.
    PlayerFilesTest::SetUp();
    fs::create_directories(UserDir);
    path = UserDir + "save";

    game.header.level = 6;
    game.header.score = 12345;
    game.header.lives = 2;
    game.header.pointsToNextLife = 2655;
    game.header.levelKind = -1;
    game.header.levelTimer = 77;
    game.header.ballsLost = 3;
    game.header.brickCount = 99;  // the writer counts for itself
    for (int i = 0; i < 3; ++i) {
      std::array<uint8_t, SaveBrickRecordSize> record{};
      // The fill differs from brick to brick and from byte to byte, so swapped records or shifted
      // bytes show up in a comparison.
      for (size_t b = 0; b < record.size(); ++b) record[b] = static_cast<uint8_t>(i * 50 + b);
      // The kind byte is then set to an accepted value, or the save would be at the mercy of the
      // fill pattern. 0 and 90 are the ends of the tested range, since 91 is refused further down.
      record[BrickRecordKind] = static_cast<uint8_t>(i == 0 ? 0 : i == 1 ? 48 : 90);
      game.bricks.push_back(record);
    }
    // 0 and 14 are the outermost stack values that reading accepts; 15 and -1 are refused in the
    // damage test.
    game.stack = {0, 14, 7};
  }

  // Rewrites one block of the save file in plain form.
  void EditBlock(size_t at, size_t length, const std::function<void(std::string&)>& edit)
  {
    std::string bytes = ReadWholeFile(path);
    // The start and length must match one block exactly as the writer scrambled it, because the
    // key restarts there. The edit must keep the block's length, or what follows it in the file
    // would shift.
    std::string block = Scrambled(bytes.substr(at, length));
    edit(block);
    bytes.replace(at, length, Scrambled(block));
    WriteWholeFile(path, bytes);
  }

  std::string path;
  SavedGame game;
};

TEST_F(SavedGameTest, RoundTripScramblesEveryBlockOnItsOwn)
{
  ASSERT_TRUE(WriteSavedGame(path, game));
  const std::string bytes = ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 48u + 3 * 48 + 3 * 4);

  const std::string header = Scrambled(bytes.substr(0, 48));
  // Twelve 4-byte fields: magic, level set, level, score, lives, points to next life, level kind,
  // level timer, balls lost, brick count, stack count and a zero. The brick count is 3 although
  // the record said 99. The damage test addresses these fields by byte offset, such as 36 for the
  // brick count and 40 for the stack count.
  EXPECT_EQ(header, "ZUPH" + Le32(0) + Le32(6) + Le32(12345) + Le32(2) + Le32(2655) + Le32(-1) +
                        Le32(77) + Le32(3) + Le32(3) + Le32(3) + Le32(0));
  const std::string brick1 = Scrambled(bytes.substr(48 + 48, 48));
  EXPECT_EQ(brick1, std::string(game.bricks[1].begin(), game.bricks[1].end()));
  // The bricks end at 48 + 144 = 192, so this is the second stack entry. It decodes on its own,
  // which shows that the key restarts for every single entry.
  EXPECT_EQ(Scrambled(bytes.substr(48 + 144 + 4, 4)), Le32(14));

  SavedGame back;
  ASSERT_TRUE(ReadSavedGame(path, back, true));
  EXPECT_EQ(back.header.level, 6);
  EXPECT_EQ(back.header.score, 12345);
  EXPECT_EQ(back.header.lives, 2);
  EXPECT_EQ(back.header.pointsToNextLife, 2655);
  EXPECT_EQ(back.header.levelKind, -1);
  EXPECT_EQ(back.bricks, game.bricks);
  EXPECT_EQ(back.stack, game.stack);

  SaveHeader summary{};
  EXPECT_TRUE(ReadSavedGameHeader(path, summary));
  EXPECT_EQ(summary.score, 12345);
  EXPECT_EQ(summary.levelSet, InternalLevelSet);

  // A custom-levels game keeps its level set in the header's first spare
  // field; any other value in the record is written as the internal set.
  for (int32_t set : {CustomLevelSet, 7}) {
    game.header.levelSet = set;
    ASSERT_TRUE(WriteSavedGame(path, game));
    EXPECT_EQ(Scrambled(ReadWholeFile(path).substr(0, 48)).substr(4, 4),
              Le32(set == CustomLevelSet ? 1 : 0));
    ASSERT_TRUE(ReadSavedGame(path, back, true));
    EXPECT_EQ(back.header.levelSet, set == CustomLevelSet ? CustomLevelSet : InternalLevelSet);
  }
  EXPECT_FALSE(ReadSavedGameHeader(UserDir + "nosave", summary));
}

TEST_F(SavedGameTest, StackIsLeftUnreadWhenBonusesAreUsedAtOnce)
{
  ASSERT_TRUE(WriteSavedGame(path, game));
  // An entry the game could not use shows that the stack is not even looked at.
  EditBlock(48 + 144 + 8, 4, [](std::string& b) { b = Le32(99); });
  SavedGame back;
  // Old contents in the caller's record, which must be emptied even though the file's stack is
  // skipped.
  back.stack = {1, 2};
  ASSERT_TRUE(ReadSavedGame(path, back, false));
  EXPECT_EQ(back.bricks, game.bricks);
  EXPECT_TRUE(back.stack.empty());
  // The same file is refused once the stack is wanted, so the damaged entry 99 really is in it.
  EXPECT_FALSE(ReadSavedGame(path, back, true));
}

TEST_F(SavedGameTest, DamagedSavesAreRefused)
{
  auto header = [this](size_t field, int32_t value) {
    // Puts a value at a byte offset in the plain header and scrambles the header again, so the
    // reader finds a well-formed block with one wrong number.
    EditBlock(0, 48, [&](std::string& b) { b.replace(field, 4, Le32(value)); });
  };
  auto resize = [this](size_t size) {
    std::string bytes = ReadWholeFile(path);
    bytes.resize(size, '\0');
    WriteWholeFile(path, bytes);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  // The undamaged file is 48 + 144 + 12 = 204 bytes. A brick count of 4 would need 252, and a
  // stack count of 0x40000000 times 4 is exactly 2^32, which 32-bit arithmetic would turn into 0.
  // The size check therefore has to hold for huge counts as well as for small mismatches.
  const Case cases[] = {
      {"missing file", [this] { fs::remove(path); }},
      {"cut inside the header", [&] { resize(30); }},
      {"cut inside the stack", [&] { resize(48 + 144 + 10); }},
      {"cut inside a brick", [&] { resize(48 + 100); }},
      {"a byte too many", [&] { resize(48 + 144 + 12 + 1); }},
      {"wrong magic", [&] { EditBlock(0, 48, [](std::string& b) { b[3] = 'X'; }); }},
      {"brick count above the file", [&] { header(36, 4); }},
      {"negative brick count", [&] { header(36, -1); }},
      {"absurd brick count", [&] { header(36, 0x7FFFFFFF); }},
      {"negative stack count", [&] { header(40, -3); }},
      {"absurd stack count", [&] { header(40, 0x40000000); }},
      {"negative level", [&] { header(8, -1); }},
      {"unknown level kind", [&] { header(24, 2); }},
      {"unknown level set", [&] { header(4, 2); }},
      {"brick kind 91", [&] {
         EditBlock(48 + 96, 48, [](std::string& b) { b[BrickRecordKind] = 91; });
       }},
      {"stack entry 15", [&] { EditBlock(48 + 144, 4, [](std::string& b) { b = Le32(15); }); }},
      {"stack entry -1", [&] { EditBlock(48 + 148, 4, [](std::string& b) { b = Le32(-1); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes a fresh save for each case, so damage does not add up and the file removed by the
    // first case is back for the next.
    ASSERT_TRUE(WriteSavedGame(path, game));
    c.damage();
    SavedGame back;
    back.header.score = -77;
    back.stack = {5};
    EXPECT_FALSE(ReadSavedGame(path, back, true));
    // A refused save leaves the caller's record as it was.
    EXPECT_EQ(back.header.score, -77);
    EXPECT_EQ(back.stack, std::vector<int32_t>{5});
    SaveHeader summary{};
    // ReadSavedGameHeader takes no flag for the stack, so the setting is switched off here; cases
    // that damage nothing but a stack entry must be refused by it too.
    AutoUseBonuses = false;
    EXPECT_FALSE(ReadSavedGameHeader(path, summary));
  }
}

TEST_F(SavedGameTest, TheLargestSaveIsReadAndOneBeyondIsRefused)
{
  std::array<uint8_t, SaveBrickRecordSize> record{};
  record[BrickRecordKind] = 1;
  game.bricks.assign(MaxSavedBricks, record);
  game.stack.assign(MaxSavedStack, 7);
  ASSERT_TRUE(WriteSavedGame(path, game));
  ASSERT_EQ(fs::file_size(path), 269056u);  // 48 + 143 x 48 + 65536 x 4
  SavedGame back;
  ASSERT_TRUE(ReadSavedGame(path, back, true));
  EXPECT_EQ(back.bricks.size(), 143u);
  EXPECT_EQ(back.stack.size(), 65536u);

  // One stack entry more, and the largest file with a stray byte at its end.
  game.stack.push_back(7);
  ASSERT_TRUE(WriteSavedGame(path, game));
  // The limit is enforced on reading: the writer accepts 65537 entries and reports success, and
  // only the read turns the file down.
  EXPECT_FALSE(ReadSavedGame(path, back, true));
  game.stack.pop_back();
  ASSERT_TRUE(WriteSavedGame(path, game));
  WriteWholeFile(path, ReadWholeFile(path) + '\0');
  EXPECT_FALSE(ReadSavedGame(path, back, true));
}

// ---------------------------------------------------------------- the formats, pinned

// The player files in tests/fixtures were written once by the game from the
// records below. Reading them must give these records, and writing these
// records must give the same bytes, so the scrambler's seed, step and mask and
// the layout of every field are all held fast.
const std::string FixtureDir = BRIXAR_SOURCE_DIR "/tests/fixtures/";

struct KnownEntry {
  std::string name;
  int32_t level, score;
};

std::vector<KnownEntry> FixtureScores()
{
  // The list includes a 99-character name, a tie at 8800 whose order must be kept, a single
  // non-ASCII byte FC and an entirely empty last entry.
  return {{"Nova Kestrel", 23, 187450}, {"Anonymous", 19, 120300}, {"J. Brik", 17, 98775},
          {std::string(99, 'W'), 15, 70010}, {"zentra", 12, 45000}, {"Player 6", 9, 31250},
          {"M\xFCller", 7, 20000}, {"x", 4, 8800}, {"tied", 4, 8800}, {"", 0, 0}};
}

template <typename T>
void PutField(std::array<uint8_t, SaveBrickRecordSize>& record, size_t at, T value)
{
  // The type of the argument decides how many bytes are written, so callers must pass the exact
  // field type. Copying bytes also works at offsets that are not aligned for that type. The bytes
  // go in host order.
  std::memcpy(&record[at], &value, sizeof value);
}

std::array<uint8_t, SaveBrickRecordSize> BrickRecord(double x, double y, uint8_t kind, int32_t hits,
                                                     int32_t flashFrame, int32_t flashColumn,
                                                     uint8_t movingDown, int32_t moveWait,
                                                     int32_t fireTimer)
{
  // Starts from zeros, so bytes that belong to no field below are zero. They count, because whole
  // records are compared.
  std::array<uint8_t, SaveBrickRecordSize> record{};
  PutField(record, BrickRecordX, x);
  PutField(record, BrickRecordY, y);
  PutField(record, BrickRecordKind, kind);
  PutField(record, BrickRecordHits, hits);
  PutField(record, BrickRecordFlashFrame, flashFrame);
  PutField(record, BrickRecordFlashColumn, flashColumn);
  PutField(record, BrickRecordMovingDown, movingDown);
  PutField(record, BrickRecordMoveWait, moveWait);
  PutField(record, BrickRecordFireTimer, fireTimer);
  return record;
}

// Leaves the brick and stack counts unset. The writer derives them from the two lists, and the
// fixture must read back with 3 for each.
SavedGame FixtureGame()
{
  SavedGame game;
  game.header.levelSet = CustomLevelSet;
  game.header.level = 10;
  game.header.score = 48250;
  game.header.lives = 4;
  game.header.pointsToNextLife = 1750;
  game.header.levelKind = 1;
  game.header.levelTimer = 95;
  game.header.ballsLost = 2;
  game.bricks = {BrickRecord(50.0, 100.0, 48, 2, 3, 1, 1, 12, 0),
                 BrickRecord(290.0, 400.0, 90, 15, 0, 0, 0, 0, 140),
                 BrickRecord(130.0, 220.0, 0, 0, 0, 0, 0, 0, 0)};
  game.stack = {2, 14, 0};
  return game;
}

TEST_F(PlayerFilesTest, ScoreFixtureReadsBackAndIsWrittenAgainByteForByte)
{
  const std::string fixture = ReadWholeFile(FixtureDir + "scores");
  ASSERT_EQ(fixture.size(), HighScoreFileSize);
  const std::vector<KnownEntry> known = FixtureScores();

  fs::create_directories(UserDir);
  WriteWholeFile(UserDir + "scores", fixture);
  Captured([] { LoadPlayerFiles(); });
  for (int i = 0; i < HighScoreCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(HighScoreTable[i].name), known[i].name);
    EXPECT_EQ(HighScoreTable[i].level, known[i].level);
    EXPECT_EQ(HighScoreTable[i].score, known[i].score);
  }

  // The names are copied below without a closing zero, so the cleared table provides both the
  // terminator and the padding that the byte comparison depends on.
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  for (int i = 0; i < HighScoreCount; ++i) {
    std::memcpy(HighScoreTable[i].name, known[i].name.data(), known[i].name.size());
    HighScoreTable[i].level = known[i].level;
    HighScoreTable[i].score = known[i].score;
  }
  // Without the old file, the final comparison can only pass on bytes written by this save.
  fs::remove(UserDir + "scores");
  EXPECT_EQ(Captured([] { SavePlayerFiles(); }), "");
  // Comparing inside EXPECT_TRUE means a mismatch does not dump 1080 scrambled bytes into the log.
  EXPECT_TRUE(ReadWholeFile(UserDir + "scores") == fixture);
}

TEST_F(SavedGameTest, SaveFixtureReadsBackAndIsWrittenAgainByteForByte)
{
  const std::string fixture = ReadWholeFile(FixtureDir + "save");
  ASSERT_EQ(fixture.size(), 48u + 3 * 48 + 3 * 4);
  const SavedGame known = FixtureGame();

  WriteWholeFile(path, fixture);
  SavedGame back;
  ASSERT_TRUE(ReadSavedGame(path, back, true));
  EXPECT_EQ(std::string(back.header.magic, 4), "ZUPH");
  EXPECT_EQ(back.header.levelSet, CustomLevelSet);
  EXPECT_EQ(back.header.level, 10);
  EXPECT_EQ(back.header.score, 48250);
  EXPECT_EQ(back.header.lives, 4);
  EXPECT_EQ(back.header.pointsToNextLife, 1750);
  EXPECT_EQ(back.header.levelKind, 1);
  EXPECT_EQ(back.header.levelTimer, 95);
  EXPECT_EQ(back.header.ballsLost, 2);
  EXPECT_EQ(back.header.brickCount, 3);
  EXPECT_EQ(back.header.stackCount, 3);
  EXPECT_EQ(back.bricks, known.bricks);
  EXPECT_EQ(back.stack, known.stack);

  ASSERT_TRUE(WriteSavedGame(path, known));
  EXPECT_TRUE(ReadWholeFile(path) == fixture);
}

// ---------------------------------------------------------------- failed writes

TEST_F(PlayerFilesTest, FailedWritesKeepTheOldFileAndReportTheError)
{
  // The temporary file's name is the target's name followed by ".tmp-" and the process id, so the
  // test can occupy it in advance.
  const std::string pid = std::to_string(::getpid());

  // The settings file's temporary name is taken by a folder: the settings
  // cannot be written, the old file stays, the scores are still written.
  fs::create_directories(UserDir + "config.tmp-" + pid);
  WriteWholeFile(UserDir + "config", "old settings");
  std::string out = Captured([] { SavePlayerFiles(); });
  EXPECT_EQ(out, "error (21) - Is a directory: '" + SettingsFilePath() + "'\n");
  EXPECT_EQ(ReadWholeFile(UserDir + "config"), "old settings");
  EXPECT_EQ(fs::file_size(UserDir + "scores"), 1080u);
  fs::remove(UserDir + "config.tmp-" + pid);

  // The saved game's name is a folder: the rename fails and no temporary
  // file is left behind.
  fs::create_directories(UserDir + "save/keep");
  SavedGame game;
  out = Captured([&] { EXPECT_FALSE(WriteSavedGame(UserDir + "save", game)); });
  EXPECT_EQ(out, "error (21) - Is a directory: '" + UserDir + "save'\n");
  EXPECT_TRUE(fs::exists(UserDir + "save/keep"));
  size_t names = 0;
  for (const auto& item : fs::directory_iterator(UserDir)) {
    ++names;
    EXPECT_EQ(item.path().filename().string().find(".tmp-"), std::string::npos);
  }
  EXPECT_EQ(names, 4u);  // config, scores, save and the lock the table is written under

  // The user folder is a file: nothing can be created, both files report.
  UserDir = root + "plainfile/";
  // UserDir ends in a slash while this name does not, so the path component that should be a
  // folder is a regular file and opening anything below it gives error 20.
  WriteWholeFile(root + "plainfile", "x");
  out = Captured([] { SavePlayerFiles(); });
  EXPECT_EQ(out, "error (20) - Not a directory: '" + SettingsFilePath() + "'\n" +
                     "error (20) - Not a directory: '" + ScoresFilePath() + "'\n");
  EXPECT_EQ(ReadWholeFile(root + "plainfile"), "x");
}

// The new contents must be on the disk before the rename puts them under the
// real name, or a crash just after the rename could leave an empty file where
// the old one was; afterwards the folder is flushed so the rename lasts too.
TEST_F(PlayerFilesTest, DataIsFlushedBeforeTheRenameMakesItTheFile)
{
  fs::create_directories(UserDir);
  const std::string path = UserDir + "scores";
  WriteWholeFile(path, "old scores");
  const std::string data(1080, 'S');
  std::vector<FileCall> calls;
  fileCalls = &calls;
  const bool written = WriteFileSafely(path, data.data(), data.size());
  // Logging stops before the first ASSERT, since a failing ASSERT leaves the function and would
  // leave the pointer aimed at a destroyed vector.
  fileCalls = nullptr;
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadWholeFile(path), data);

  auto rename = std::find_if(calls.begin(), calls.end(), [](const FileCall& c) { return c.isRename; });
  ASSERT_NE(rename, calls.end()) << "no rename seen: is the test linked with --wrap?";
  EXPECT_EQ(rename->size, 1080);
  const ino_t file = rename->inode;
  // Searches only the calls before the rename. The inode ties the flush to the renamed file
  // whatever its temporary name was, and a size of 1080 at that moment shows that the data had
  // been written in full.
  EXPECT_TRUE(std::any_of(calls.begin(), rename, [file](const FileCall& c) {
    return !c.isRename && c.inode == file && c.size == 1080;
  })) << "the whole file must be flushed before it is renamed";

  struct stat folder;
  ASSERT_EQ(::stat(UserDir.c_str(), &folder), 0);
  // Starting one past the rename is valid because the ASSERT above ruled out the end iterator. A
  // folder flush made earlier would not count.
  EXPECT_TRUE(std::any_of(rename + 1, calls.end(), [&folder](const FileCall& c) {
    return !c.isRename && c.isDirectory && c.inode == folder.st_ino;
  })) << "the folder must be flushed after the rename";
}

}  // namespace

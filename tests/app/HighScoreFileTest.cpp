// The table on the disk and the replays beside it: replays are named after
// their entries, so nothing moves when the entries do and no interruption
// can leave an entry with another's game; games writing the table at the
// same time merge their scores under the folder's lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Globals.h"
#include "app/HighScoreFile.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "frontend/MainMenu.h"
#include "game/BrixarGame.h"
#include "replay/GameRecording.h"

namespace fs = std::filesystem;

namespace {

HighScoreEntry Row(const char* name, int32_t score, int32_t level)
{
  HighScoreEntry entry{};
  std::strncpy(entry.name, name, sizeof entry.name - 1);
  entry.score = score;
  entry.level = level;
  return entry;
}

std::string Quietly(const std::function<void()>& action)
{
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

// The table as "name score" words, for readable comparisons.
std::vector<std::string> Words(const HighScoreEntry* table)
{
  std::vector<std::string> out;
  for (int i = 0; i < HighScoreCount; ++i)
    out.push_back(std::string(table[i].name) + " " + std::to_string(table[i].score));
  return out;
}

class HighScoreFileTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // As the shell's start-up does: the menus and the replays behind the hooks.
    InstallMenuHooks();
    InstallReplayHooks();
    if (!IsScriptedPlatform()) StartScriptedPlatform();
    root = MakeTempDir("highscorefile");
    UserDir = root + ".brixar/";
    fs::create_directories(UserDir);
    PlayerFilesWritable = true;
    patternsPending = false;
    BrixarGame.generator.SetPatterns(reinterpret_cast<const uint8_t*>("layouts"), 7);
    GameRecorder.objectsTicks = 0;
    GameRecorder.Cancel();
    GameRecorder.Begin(ChoiceNewGame);
    GameRecorder.Cancel();
    ReplayPlayer.pending = false;
    NewEntryIndex = -1;
    // Scores 1000, 900, ... 100, named a..j, and no replays; the disk holds it.
    for (int i = 0; i < HighScoreCount; ++i) {
      const char name[2] = {static_cast<char>('a' + i), 0};
      HighScoreTable[i] = Row(name, 1000 - 100 * i, i);
    }
    Quietly([] { SavePlayerFiles(); });
  }
  void TearDown() override
  {
    GameRecorder.Cancel();
    ReplayPlayer.pending = false;
    fs::remove_all(root);
    UserDir.clear();
  }

  // A finished game with this score, as the shell leaves it at the game over.
  static void FinishGame(int32_t score, int32_t level, uint32_t clock = 500000)
  {
    SetVirtualClock(clock);
    GameRecorder.Begin(ChoiceNewGame);
    AdvanceFrameClock(16);
    GameRecorder.StartFrame();
    GameRecorder.Finish(score, level);
  }

  // A game entered the table and was named, as the table screen does it.
  static void PlayAndName(int32_t score, int32_t level, const char* name)
  {
    FinishGame(score, level);
    InsertHighScore(score, level);
    if (!MainMenu.nameEntryActive || NewEntryIndex < 0) return;
    HighScoreEntry& entry = HighScoreTable[NewEntryIndex];
    std::memset(entry.name, 0, sizeof entry.name);
    std::strcpy(entry.name, name);
    GameRecorder.Rename(NewEntryIndex, entry.name);
    SavePlayerFiles();
  }

  // Every file of the replays folder.
  std::set<std::string> ReplayFiles() const
  {
    std::set<std::string> out;
    if (!fs::exists(UserDir + "replays")) return out;
    for (const auto& item : fs::directory_iterator(UserDir + "replays")) out.insert(item.path().string());
    return out;
  }

  // The score of the game in each entry's replay, "-" for none.
  static std::vector<std::string> EntryGames()
  {
    std::vector<std::string> out;
    for (int i = 0; i < HighScoreCount; ++i) {
      ReplayFile r;
      std::string why;
      out.push_back(ReadReplayFile(EntryReplayPath(i), r, why) ? std::to_string(r.score) : "-");
    }
    return out;
  }

  std::string root;
};

// ---------------------------------------------------------------- naming

TEST_F(HighScoreFileTest, AReplayIsNamedAfterItsEntryAndNothingMovesWhenEntriesDo)
{
  EXPECT_EQ(ReplayFilePath(Row("Zoe", 12450, 2)), UserDir + "replays/score-12450-level-3-" +
                                                       [] {
                                                         char crc[16];
                                                         std::snprintf(crc, sizeof crc, "%08x",
                                                                       Crc32(reinterpret_cast<const uint8_t*>("Zoe"), 3));
                                                         return std::string(crc);
                                                       }() +
                                                       ".replay");
  // Names, levels and scores all tell entries apart.
  const std::set<std::string> paths = {ReplayFilePath(Row("Zoe", 100, 1)), ReplayFilePath(Row("Zoa", 100, 1)),
                                       ReplayFilePath(Row("Zoe", 101, 1)), ReplayFilePath(Row("Zoe", 100, 2))};
  EXPECT_EQ(paths.size(), 4u);

  // Games entering above, in the middle of and at the bottom of the table:
  // the entries already there keep their files as they were, the one that
  // drops off loses its own, and no line is printed for replays that were
  // never there.
  std::string out;
  out += Quietly([] { PlayAndName(1500, 3, "top"); });
  std::vector<std::string> expected = {"1500", "-", "-", "-", "-", "-", "-", "-", "-", "-"};
  EXPECT_EQ(EntryGames(), expected);
  const std::string topBytes = ReadWholeFile(EntryReplayPath(0));
  out += Quietly([] { PlayAndName(600, 3, "mid"); });
  out += Quietly([] { PlayAndName(350, 3, "low"); });
  expected = {"1500", "-", "-", "-", "-", "-", "600", "-", "-", "350"};
  EXPECT_EQ(EntryGames(), expected);
  EXPECT_EQ(ReadWholeFile(EntryReplayPath(0)), topBytes);
  // A score equal to the tenth is not enough.
  out += Quietly([] { PlayAndName(350, 3, "tie"); });
  EXPECT_EQ(EntryGames(), expected);
  // Pushed down and off by three better games: its replay goes with it.
  for (const char* name : {"x", "y", "z"}) out += Quietly([name] { PlayAndName(5000, 1, name); });
  EXPECT_EQ(EntryGames(), (std::vector<std::string>{"5000", "5000", "5000", "1500", "-", "-", "-", "-", "-", "600"}));
  EXPECT_EQ(ReplayFiles().size(), 5u);
  EXPECT_EQ(out.find("Couldn't"), std::string::npos) << out;
  EXPECT_EQ(ReadWholeFile(EntryReplayPath(3)), topBytes);

  // The kept game carries the typed name.
  ReplayFile r;
  std::string why;
  ASSERT_TRUE(ReadReplayFile(EntryReplayPath(3), r, why)) << why;
  EXPECT_EQ(r.name, "top");

  // The same name, score and level twice: each game is kept, the second
  // under its own name.
  FinishGame(1500, 3, 900000);
  Quietly([] { InsertHighScore(1500, 3); });
  HighScoreEntry& again = HighScoreTable[NewEntryIndex];
  std::memset(again.name, 0, sizeof again.name);
  std::strcpy(again.name, "top");
  GameRecorder.Rename(NewEntryIndex, again.name);
  out += Quietly([] { SavePlayerFiles(); });
  EXPECT_EQ(NewEntryIndex, 4);
  EXPECT_EQ(EntryReplayPath(4), ReplayFilePath(HighScoreTable[4], 2));
  EXPECT_EQ(ReadWholeFile(EntryReplayPath(3)), topBytes);
  ASSERT_TRUE(fs::exists(EntryReplayPath(4)));
  EXPECT_NE(ReadWholeFile(EntryReplayPath(4)), topBytes);
  EXPECT_EQ(EntryGames()[4], "1500");

  // A replays folder that cannot be made: the replay's write says so, the
  // table is written all the same, and nothing tells of replays that were
  // never there.
  fs::remove_all(UserDir + "replays");
  WriteWholeFile(UserDir + "replays", "x");
  out = Quietly([] { PlayAndName(9000, 1, "w"); });
  EXPECT_EQ(out.find("Couldn't"), std::string::npos) << out;
  Quietly([] { LoadPlayerFiles(); });
  EXPECT_STREQ(HighScoreTable[0].name, "w");
}

TEST_F(HighScoreFileTest, OnlyTheFinishedGameOfThatScoreIsKept)
{
  // The finished game scored otherwise than the score entered.
  FinishGame(999, 1);
  Quietly([] { InsertHighScore(850, 1); });
  EXPECT_EQ(EntryGames()[2], "-");
  EXPECT_TRUE(ReplayFiles().empty());
  // A game that never finished (left by a quit) has none either.
  FinishGame(870, 1);
  GameRecorder.Begin(ChoiceNewGame);
  Quietly([] { InsertHighScore(870, 1); });
  EXPECT_TRUE(ReplayFiles().empty());
  // Another entry's name is not the kept replay's.
  FinishGame(2000, 4);
  Quietly([] { InsertHighScore(2000, 4); });
  GameRecorder.Rename(1, "Max");
  Quietly([] { SavePlayerFiles(); });
  ReplayFile r;
  std::string why;
  ASSERT_TRUE(ReadReplayFile(EntryReplayPath(0), r, why)) << why;
  EXPECT_EQ(r.name, "Anonymous");
  EXPECT_EQ(ReplayFiles().size(), 1u);
}

TEST_F(HighScoreFileTest, TheTableRefusesReplaysThatDoNotBelong)
{
  Quietly([] { PlayAndName(950, 1, "k"); });
  ASSERT_EQ(EntryGames()[1], "950");
  // Another entry's file put at this entry's name.
  fs::copy_file(EntryReplayPath(1), EntryReplayPath(5));
  const struct {
    const char* what;
    std::function<void()> change;
    int entry;
    const char* refusal;
  } cases[] = {
      {"no file", [] {}, 6, "Replay refused: there is no such file"},
      {"another score's game", [] {}, 5, "Replay refused: it belongs to another score"},
      {"other level layouts", [] { BrixarGame.generator.patternData.push_back(1); }, 1,
       "Replay refused: it was made with other level layouts"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> patterns = BrixarGame.generator.patternData;
    c.change();
    Quietly([&] { EXPECT_FALSE(ReplayPlayer.Request(c.entry)) << c.what; });
    EXPECT_FALSE(ReplayPlayer.pending) << c.what;
    EXPECT_EQ(ReplayPlayer.refusal, c.refusal) << c.what;
    BrixarGame.generator.patternData = patterns;
  }
  Quietly([] { EXPECT_TRUE(ReplayPlayer.Request(1)); });
  EXPECT_TRUE(ReplayPlayer.pending);
  EXPECT_FALSE(ReplayPlayer.Request(1)) << "one at a time";
  ReplayPlayer.pending = false;
}

// ---------------------------------------------------------------- start-up

TEST_F(HighScoreFileTest, StartUpTakesOverRankNamedReplaysAndRemovesOrphans)
{
  // Three kept games, then their files as an older version named them by
  // rank, in the state a game stopped between the move of the replays and
  // the write of the table left them: the top entry's game at rank 2, the
  // second's at rank 3. A rank file of a score no longer in the table, a
  // damaged one and an entry-named orphan go; other files stay.
  for (const auto& game : {std::make_pair(3000, "ann"), std::make_pair(2000, "bob"), std::make_pair(1500, "cy")})
    Quietly([&] { PlayAndName(game.first, 2, game.second); });
  const std::string top = ReadWholeFile(EntryReplayPath(0));
  const std::string second = ReadWholeFile(EntryReplayPath(1));
  const std::string third = ReadWholeFile(EntryReplayPath(2));
  fs::remove_all(UserDir + "replays");
  fs::create_directories(UserDir + "replays");
  const std::string dir = UserDir + "replays/";
  WriteWholeFile(dir + "score-02.replay", top);
  WriteWholeFile(dir + "score-03.replay", second);
  WriteWholeFile(dir + "score-04.replay", third);
  FinishGame(7777, 2);  // a game of a score the table does not hold
  const std::vector<uint8_t> stray = EncodeReplay(GameRecorder.replay);
  GameRecorder.Cancel();
  WriteWholeFile(dir + "score-05.replay", std::string(stray.begin(), stray.end()));
  WriteWholeFile(dir + "score-06.replay", "damaged");
  WriteWholeFile(dir + ReplayFilePath(Row("gone", 5, 0)).substr(dir.size()), top);
  WriteWholeFile(dir + "notes.txt", "mine");

  Quietly([] { LoadPlayerFiles(); });
  const std::string out = Quietly([] { TidyReplayFiles(); });
  EXPECT_EQ(EntryGames(), (std::vector<std::string>{"3000", "2000", "1500", "-", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(ReadWholeFile(EntryReplayPath(0)), top);
  EXPECT_EQ(ReadWholeFile(EntryReplayPath(1)), second);
  EXPECT_EQ(ReplayFiles(), (std::set<std::string>{EntryReplayPath(0), EntryReplayPath(1), EntryReplayPath(2),
                                                  dir + "notes.txt"}));
  EXPECT_NE(out.find("Replay '" + dir + "score-02.replay' now kept as '" + EntryReplayPath(0) + "'."),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Couldn't"), std::string::npos) << out;

  // A run that leaves the player's files alone tidies nothing.
  WriteWholeFile(dir + "score-07.replay", "x");
  PlayerFilesWritable = false;
  TidyReplayFiles();
  EXPECT_TRUE(fs::exists(dir + "score-07.replay"));
  // Nor does one that cannot read the table.
  PlayerFilesWritable = true;
  fs::rename(UserDir + "scores", UserDir + "scores-away");
  fs::create_directories(UserDir + "scores");
  TidyReplayFiles();
  EXPECT_TRUE(fs::exists(EntryReplayPath(0)));
  EXPECT_TRUE(fs::exists(dir + "score-07.replay"));
}

// A game killed at any moment of its writes, over and over, and started
// again each time: every entry of the table then has its own game, and no
// replay is left that belongs to none.
TEST_F(HighScoreFileTest, AGameKilledAtAnyMomentLeavesEveryEntryItsOwnReplay)
{
  std::mt19937 random(20270103);
  // How long one round of a game's writes takes here.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) Quietly([i] { PlayAndName(2000 + 100 * i, 1, "calm"); });
  const double roundMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 5;
  std::uniform_int_distribution<int> delay(0, static_cast<int>(3 * roundMicros) + 500);
  std::uniform_int_distribution<int> score(100, 6000);

  int kills = 0, checkedEntries = 0;
  for (int round = 0; round < 150; ++round) {
    const unsigned seed = random();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::mt19937 own(seed);
      for (int game = 0;; ++game) PlayAndName(score(own), game % 4, game % 2 ? "Zoe" : "Max");
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ++kills;

    // The next start.
    Quietly([] {
      LoadPlayerFiles();
      TidyReplayFiles();
    });
    std::set<std::string> expectedFiles;
    for (int i = 0; i < HighScoreCount; ++i) {
      const HighScoreEntry& row = HighScoreTable[i];
      // The set-up's one-letter entries have no game; every game since was kept.
      if (std::strlen(row.name) < 2) continue;
      ++checkedEntries;
      ReplayFile r;
      std::string why;
      ASSERT_TRUE(ReadReplayFile(EntryReplayPath(i), r, why)) << "entry " << i << " after round " << round << ": " << why;
      EXPECT_EQ(r.score, row.score);
      EXPECT_EQ(r.level, row.level);
      expectedFiles.insert(EntryReplayPath(i));
    }
    EXPECT_EQ(ReplayFiles(), expectedFiles) << "after round " << round;
  }
  EXPECT_EQ(kills, 150);
  EXPECT_GT(checkedEntries, 150);
  RecordProperty("kills", kills);
  RecordProperty("entriesChecked", checkedEntries);
  std::printf("killed %d times, %d entries checked\n", kills, checkedEntries);
}

// ---------------------------------------------------------------- two games

TEST_F(HighScoreFileTest, TheMergeKeepsWhatEitherGameMade)
{
  HighScoreEntry base[HighScoreCount];
  std::memcpy(base, HighScoreTable, sizeof base);
  HighScoreEntry mine[HighScoreCount], disk[HighScoreCount], out[HighScoreCount];
  const auto insert = [](HighScoreEntry* table, const HighScoreEntry& row) {
    std::memcpy(HighScoreTable, table, sizeof HighScoreTable);
    const int at = InsertHighScoreEntry(row.score, row.level);
    if (at >= 0) std::memcpy(HighScoreTable[at].name, row.name, sizeof row.name);
    std::memcpy(table, HighScoreTable, sizeof HighScoreTable);
  };
  const struct {
    const char* what;
    std::vector<HighScoreEntry> mineAdds, diskAdds;
    std::vector<std::string> want;
  } cases[] = {
      {"nobody else wrote", {Row("me", 650, 1)}, {},
       {"a 1000", "b 900", "c 800", "d 700", "me 650", "e 600", "f 500", "g 400", "h 300", "i 200"}},
      {"both added", {Row("me", 650, 1)}, {Row("you", 950, 1)},
       {"a 1000", "you 950", "b 900", "c 800", "d 700", "me 650", "e 600", "f 500", "g 400", "h 300"}},
      {"the same score: the other's came first", {Row("me", 650, 1)}, {Row("you", 650, 1)},
       {"a 1000", "b 900", "c 800", "d 700", "you 650", "me 650", "e 600", "f 500", "g 400", "h 300"}},
      {"the other's pushed mine off", {Row("me", 150, 1)}, {Row("you", 5000, 1)},
       {"you 5000", "a 1000", "b 900", "c 800", "d 700", "e 600", "f 500", "g 400", "h 300", "i 200"}},
      {"ten better elsewhere", {Row("me", 1500, 1)},
       {Row("p", 9000, 1), Row("q", 9000, 1), Row("r", 9000, 1), Row("s", 9000, 1), Row("t", 9000, 1),
        Row("u", 9000, 1), Row("v", 9000, 1), Row("w", 9000, 1), Row("x", 9000, 1), Row("y", 9000, 1)},
       {"p 9000", "q 9000", "r 9000", "s 9000", "t 9000", "u 9000", "v 9000", "w 9000", "x 9000", "y 9000"}},
  };
  for (const auto& c : cases) {
    std::memcpy(mine, base, sizeof mine);
    std::memcpy(disk, base, sizeof disk);
    for (const HighScoreEntry& row : c.mineAdds) insert(mine, row);
    for (const HighScoreEntry& row : c.diskAdds) insert(disk, row);
    MergeHighScores(disk, base, mine, out);
    EXPECT_EQ(Words(out), c.want) << c.what;
  }

  // A name typed here replaces this game's entry on the disk, and another
  // game's renamed entry is not brought back under its old name.
  HighScoreEntry named[HighScoreCount];
  std::memcpy(mine, base, sizeof mine);
  insert(mine, Row("Anonymous", 650, 1));
  std::memcpy(named, mine, sizeof named);
  std::strcpy(named[4].name, "me");
  std::memcpy(disk, mine, sizeof disk);
  std::strcpy(disk[0].name, "A-renamed");
  MergeHighScores(disk, mine, named, out);
  EXPECT_EQ(Words(out), (std::vector<std::string>{"A-renamed 1000", "b 900", "c 800", "d 700", "me 650", "e 600",
                                                  "f 500", "g 400", "h 300", "i 200"}));
}

TEST_F(HighScoreFileTest, TwoGamesOnOneFolderKeepBothScoresAndReplays)
{
  // This game read the table at start; another game then entered a score
  // and named it; this one enters its own and is named after that.
  HighScoreEntry other[HighScoreCount];
  std::memcpy(other, HighScoreTable, sizeof other);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    LoadPlayerFiles();
    PlayAndName(870, 5, "other");
    ::_exit(HighScoreTable[2].score == 870 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  Quietly([] { PlayAndName(950, 1, "me"); });
  EXPECT_EQ(Words(HighScoreTable),
            (std::vector<std::string>{"a 1000", "me 950", "b 900", "other 870", "c 800", "d 700", "e 600", "f 500",
                                      "g 400", "h 300"}));
  EXPECT_EQ(NewEntryIndex, 1);
  // What the disk holds is the same, each with its own game.
  Quietly([] { LoadPlayerFiles(); });
  EXPECT_EQ(Words(HighScoreTable)[3], "other 870");
  EXPECT_EQ(EntryGames(), (std::vector<std::string>{"-", "950", "-", "870", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(ReplayFiles().size(), 2u);
}

TEST_F(HighScoreFileTest, WritersOfTheTableNeverInterleave)
{
  // Eight games end at the same moment, each with its own score: every one
  // reads and writes the table under the lock, so all eight are kept.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int k = 0; k < 8; ++k) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      LoadPlayerFiles();
      char c = 0;
      ::write(ready[1], &c, 1);
      ::read(go[0], &c, 1);
      PlayAndName(2000 + k, 1, "racer");
      ::_exit(0);
    }
    children.push_back(child);
  }
  char c = 0;
  for (size_t k = 0; k < children.size(); ++k) ASSERT_EQ(::read(ready[0], &c, 1), 1);
  std::string gate(children.size(), 'x');
  ASSERT_EQ(::write(go[1], gate.data(), gate.size()), static_cast<ssize_t>(gate.size()));
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

  Quietly([] { LoadPlayerFiles(); });
  for (int k = 0; k < 8; ++k) EXPECT_EQ(HighScoreTable[k].score, 2007 - k);
  EXPECT_EQ(HighScoreTable[8].score, 1000);
  EXPECT_EQ(EntryGames(), (std::vector<std::string>{"2007", "2006", "2005", "2004", "2003", "2002", "2001", "2000",
                                                    "-", "-"}));
}

TEST_F(HighScoreFileTest, AWriterWaitsForTheLockAndGivesUpOnAStoppedHolder)
{
  // Another game holds the lock for a moment: the write waits for it.
  int fd = ::open((UserDir + "lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int own = ::open((UserDir + "lock").c_str(), O_RDWR);
    ::flock(own, LOCK_EX);
    ::usleep(400000);
    ::_exit(0);
  }
  ::usleep(100000);
  auto start = std::chrono::steady_clock::now();
  std::string out = Quietly([] { SavePlayerFiles(); });
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::waitpid(child, nullptr, 0);
  EXPECT_GT(waited, 0.2);
  EXPECT_EQ(out, "");

  // One that never lets go is waited for a few seconds, then written anyway.
  ::close(fd);
  const pid_t taker = ::fork();
  if (taker == 0) {
    const int own = ::open((UserDir + "lock").c_str(), O_RDWR);
    ::flock(own, LOCK_EX);
    ::pause();
    ::_exit(0);
  }
  ::usleep(100000);
  start = std::chrono::steady_clock::now();
  HighScoreTable[9].score = 150;
  out = Quietly([] { SavePlayerFiles(); });
  waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::kill(taker, SIGKILL);
  ::waitpid(taker, nullptr, 0);
  EXPECT_GE(waited, PlayerLockWaitMs / 1000.0 - 0.1);
  EXPECT_EQ(out, "Couldn't lock '" + UserDir + "lock': another game holds it; writing anyway.\n");
  Quietly([] { LoadPlayerFiles(); });
  EXPECT_EQ(HighScoreTable[9].score, 150);
}

TEST_F(HighScoreFileTest, AGuardedWriteRefusesAFileChangedSinceItWasRead)
{
  const std::string path = UserDir + "customlevels";
  PlayerFileStamp seen = StampPlayerFile(path);
  EXPECT_FALSE(seen.present);
  EXPECT_EQ(Quietly([&] { EXPECT_EQ(WriteFileUnlessChanged(path, "mine", 4, seen, false), GuardedWrite::Written); }), "");
  EXPECT_EQ(seen, StampPlayerFile(path));
  // Another game writes the file: the next write is refused, then given.
  WriteWholeFile(path, "theirs");
  EXPECT_EQ(WriteFileUnlessChanged(path, "mine2", 5, seen, false), GuardedWrite::Changed);
  EXPECT_EQ(ReadWholeFile(path), "theirs");
  EXPECT_EQ(WriteFileUnlessChanged(path, "mine2", 5, seen, true), GuardedWrite::WrittenOver);
  EXPECT_EQ(ReadWholeFile(path), "mine2");
  EXPECT_EQ(WriteFileUnlessChanged(path, "mine3", 5, seen, false), GuardedWrite::Written);
  // The same bytes written again by another game are no change.
  WriteWholeFile(path, "mine3");
  EXPECT_EQ(WriteFileUnlessChanged(path, "mine4", 5, seen, false), GuardedWrite::Written);
  // Removed, or a folder at the name: nothing is written over.
  fs::remove(path);
  EXPECT_EQ(WriteFileUnlessChanged(path, "mine5", 5, seen, false), GuardedWrite::Written);
  // Another game's first levels, where there were none when they were read.
  fs::remove(path);
  seen = StampPlayerFile(path);
  WriteWholeFile(path, "theirs");
  EXPECT_EQ(WriteFileUnlessChanged(path, "mine6", 5, seen, false), GuardedWrite::Changed);
}

}  // namespace

// The player's files survive a writer that dies at any moment: a process
// writes them over and over and is killed with SIGKILL at random times; each
// file must then hold one whole version, the game's readers must take it, and
// the next start must sweep away the temporary file the dead writer left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Globals.h"
#include "app/PlayerFiles.h"
#include "levels/LevelEditor.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> TemporaryFiles(const std::string& dir)
{
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(dir)) {
    std::string name = item.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  return names;
}

std::string LoadQuietly()
{
  testing::internal::CaptureStdout();
  LoadPlayerFiles();
  return testing::internal::GetCapturedStdout();
}

// A pid that surely belongs to no process: a child that has ended and been reaped.
pid_t DeadPid()
{
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class SafeWriteTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    root = MakeTempDir("safewrite");
    UserDir = root + "/";
    fs::create_directories(UserDir);
    ResetSettingsToDefaults();
    PlayerFilesWritable = true;
  }
  void TearDown() override { fs::remove_all(root); }

  std::string root;
};

// ---------------------------------------------------------------- the sweep at start-up

TEST_F(SafeWriteTest, StartUpRemovesOnlyTheTemporaryFilesOfDeadWriters)
{
  const std::string dead = std::to_string(DeadPid());
  const std::string own = std::to_string(::getpid());
  const std::string live = std::to_string(::getppid());
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"config.tmp-" + dead, true},
      {"scores.tmp-" + dead, true},
      {"save.tmp-" + dead, true},
      {"customlevels.tmp-" + dead, true},
      // A file with this process's pid is from an earlier run that had it:
      // nothing of this run has been written yet.
      {"save.tmp-" + own, true},
      // Another game that is running right now may still rename it.
      {"config.tmp-" + live, false},
      // Not a name the safe writer makes.
      {"config.tmp-", false},
      {"config.tmp-12ab", false},
      {"config.tmp-1234567890123", false},
      {"notes.tmp-" + dead, false},
      {"config.bak", false},
      {"screenshot-000.png", false},
  };
  // The replays kept with the high scores have their own folder.
  fs::create_directories(UserDir + "replays");
  const Case replays[] = {
      {"replays/score-01.replay.tmp-" + dead, true},
      {"replays/score-10.replay.tmp-" + live, false},
      {"replays/config.tmp-" + dead, false},
      {"replays/score-02.replay", false},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(replays), std::end(replays));
  for (const Case& c : all) WriteWholeFile(UserDir + c.name, "x");
  // A folder of that name is not the writer's either.
  fs::create_directories(UserDir + "scores.tmp-" + own);
  // Links planted at a dead writer's names go too (the link, never what it
  // points to); one dangles, one points at a file outside the folder.
  const std::string outside = MakeTempDir("safewrite-outside");
  WriteWholeFile(outside + "theirs", "theirs");
  const std::string links[] = {"config.tmp-" + dead, "replays/score-03.replay.tmp-" + dead, "scores.tmp-" + dead};
  fs::remove(UserDir + links[0]);
  fs::create_symlink(outside + "theirs", UserDir + links[0]);
  fs::create_symlink(outside + "nothing", UserDir + links[1]);
  fs::remove(UserDir + links[2]);
  fs::create_symlink(outside, UserDir + links[2]);

  const std::string out = LoadQuietly();
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(fs::symlink_status(UserDir + c.name)), !c.removed);
    EXPECT_EQ(out.find("Removed '" + UserDir + c.name + "'") != std::string::npos, c.removed);
  }
  for (const std::string& link : links) EXPECT_FALSE(fs::exists(fs::symlink_status(UserDir + link))) << link;
  EXPECT_EQ(ReadWholeFile(outside + "theirs"), "theirs");
  EXPECT_TRUE(fs::is_directory(outside));
  EXPECT_TRUE(fs::is_directory(UserDir + "scores.tmp-" + own));
  fs::remove_all(outside);
}

// ---------------------------------------------------------------- killed writers

// One player file: how to write version 0 or 1 of it in this process, and
// how the game takes it in; the expected bytes come from a calm write.
struct PlayerFileWriter {
  const char* what;
  std::vector<std::string> files;  // names below UserDir this writer produces
  std::function<void(int version)> write;
};

void SetSettingsVersion(int version)
{
  MusicVolume = version ? 9 : 1;
  SoundVolume = version ? 2 : 7;
  Fullscreen = version != 0;
  DepthIndex = version ? 3 : 1;
  TutorialHints = version == 0;
  for (int i = 0; i < HighScoreCount; ++i) {
    HighScoreEntry& entry = HighScoreTable[i];
    std::memset(entry.name, 0, sizeof entry.name);
    std::snprintf(entry.name, sizeof entry.name, "%s %d", version ? "Second" : "First", i);
    entry.level = version * 10 + i;
    entry.score = (version + 1) * 10000 - i * 100;
  }
}

SavedGame SavedGameVersion(int version)
{
  SavedGame game;
  game.header.level = version ? 27 : 3;
  game.header.score = version ? 123456 : 4200;
  game.header.lives = version ? 1 : 3;
  game.header.levelKind = -1;
  game.header.levelSet = version;
  // The second version is much longer, so its write takes longer than the first.
  game.bricks.resize(version ? MaxSavedBricks : 12);
  for (size_t i = 0; i < game.bricks.size(); ++i) {
    game.bricks[i].fill(static_cast<uint8_t>(i + version));
    game.bricks[i][BrickRecordKind] = static_cast<uint8_t>(1 + i % MaxBrickKind);
  }
  game.stack.assign(version ? 4000 : 5, version ? 14 : 2);
  return game;
}

void WriteCustomLevelsVersion(int version)
{
  LevelEditor editor;
  editor.count = version ? 40 : 3;
  editor.levels.assign(static_cast<size_t>(editor.count) * FieldCells, 0);
  for (size_t i = 0; i < editor.levels.size(); ++i)
    editor.levels[i] = static_cast<uint8_t>((i * 7 + version) % 91);
  editor.current = 0;
  std::memcpy(editor.grid, editor.levels.data(), FieldCells);
  // As an editor that read the file as it is now.
  editor.loadedStamp = StampPlayerFile(CustomLevelsPath());
  editor.SaveCustomLevels();
}

std::vector<PlayerFileWriter> Writers()
{
  return {
      {"settings and high scores", {"config", "scores"},
       [](int v) {
         SetSettingsVersion(v);
         SavePlayerFiles();
       }},
      {"saved game", {"save"}, [](int v) { WriteSavedGame(SavedGamePath(), SavedGameVersion(v)); }},
      {"custom levels", {"customlevels"}, WriteCustomLevelsVersion},
  };
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(SafeWriteTest, FilesStayWholeWhenTheWriterIsKilledAtRandomMoments)
{
  std::mt19937 random(20240614);
  int kills = 0, filesChecked = 0, damaged = 0, interruptedWrites = 0;
  const int roundsPerWriter = 350;
  // Every file exists from the start, as after any game played before.
  testing::internal::CaptureStdout();
  for (const PlayerFileWriter& writer : Writers()) writer.write(0);
  testing::internal::GetCapturedStdout();

  for (const PlayerFileWriter& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    // The two versions as a calm writer leaves them.
    std::vector<std::string> expected[2];
    for (int v = 0; v < 2; ++v) {
      testing::internal::CaptureStdout();
      writer.write(v);
      testing::internal::GetCapturedStdout();
      for (const std::string& name : writer.files) expected[v].push_back(ReadWholeFile(UserDir + name));
    }
    for (size_t f = 0; f < writer.files.size(); ++f) ASSERT_NE(expected[0][f], expected[1][f]);

    // How long one write takes here: the kills are spread over a few of them,
    // so some land before the first write ends and some after.
    auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStdout();
    for (int i = 0; i <= 20; ++i) writer.write(i % 2);
    testing::internal::GetCapturedStdout();
    const int writeMicros = static_cast<int>(SecondsSince(start) / 20 * 1e6);
    std::uniform_int_distribution<int> delay(0, 4 * writeMicros + 2000);

    int seen[2] = {0, 0};
    for (int round = 0; round < roundsPerWriter; ++round) {
      // The file starts at version 0; the writer alternates 1, 0, 1, ...
      const int before = round % 2;
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        for (int v = 1 - before;; v = 1 - v) writer.write(v);
      }
      ::usleep(static_cast<useconds_t>(delay(random)));
      ASSERT_EQ(::kill(child, SIGKILL), 0);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++kills;
      if (!TemporaryFiles(root).empty()) ++interruptedWrites;

      // Every file is one whole version, and all of a writer's files the same
      // version or neighbouring ones (the settings go before the scores).
      for (size_t f = 0; f < writer.files.size(); ++f) {
        ++filesChecked;
        const std::string bytes = ReadWholeFile(UserDir + writer.files[f]);
        const int version = bytes == expected[0][f] ? 0 : bytes == expected[1][f] ? 1 : -1;
        if (version < 0) {
          ++damaged;
          ADD_FAILURE() << writer.files[f] << " damaged after round " << round << ": "
                        << bytes.size() << " bytes";
        } else {
          ++seen[version];
        }
      }

      // The next start takes the files and sweeps away the dead writer's leftovers.
      ResetSettingsToDefaults();
      LoadQuietly();
      EXPECT_TRUE(TemporaryFiles(root).empty()) << "round " << round;
      EXPECT_TRUE(MusicVolume == 1 || MusicVolume == 9);
      EXPECT_TRUE(std::strncmp(HighScoreTable[0].name, "First 0", 8) == 0 ||
                  std::strncmp(HighScoreTable[0].name, "Second 0", 9) == 0);
      SavedGame game;
      ASSERT_TRUE(ReadSavedGame(SavedGamePath(), game, true)) << "round " << round;
      EXPECT_TRUE(game.header.level == 3 || game.header.level == 27);
      LevelEditor editor;
      testing::internal::CaptureStdout();
      editor.LoadCustomLevels();
      testing::internal::GetCapturedStdout();
      EXPECT_TRUE(editor.count == 3 || editor.count == 40) << editor.count;

      // The next round starts from the version it expects.
      testing::internal::CaptureStdout();
      writer.write(1 - before);
      testing::internal::GetCapturedStdout();
    }
    // Both outcomes happened: killed before any write ended, and after one.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    std::printf("[ %-24s ] write %d us, versions found 0/1: %d/%d\n", writer.what, writeMicros,
                seen[0], seen[1]);
  }
  std::printf("[ kill test ] %d kills, %d files checked, %d damaged, %d kills left a temporary file\n",
              kills, filesChecked, damaged, interruptedWrites);
  EXPECT_GE(kills, 1000);
  EXPECT_EQ(damaged, 0);
  // Some kills must have struck between the temporary file and the rename, or
  // the test never tried the dangerous moment.
  EXPECT_GT(interruptedWrites, 0);
}

}  // namespace

// What the game does with whatever is planted in the player's folder: FIFOs,
// devices and sockets in a file's place, links at the names it writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "app/FileAccess.h"
#include "app/Globals.h"
#include "app/PlayerFiles.h"
#include "replay/GameRecording.h"

namespace fs = std::filesystem;

namespace {

std::string Captured(const std::function<void()>& action)
{
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

// Runs an action that must not wait on the FIFOs given. Should it wait, the
// FIFOs are opened for writing after a few seconds, which lets it go on, and
// the run counts as stalled: the test fails instead of hanging.
bool RunsWithoutWaiting(const std::function<void()>& action, const std::vector<std::string>& fifos)
{
  std::atomic<bool> done{false};
  std::thread worker([&] {
    action();
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const bool inTime = done;
  while (!done) {
    for (const std::string& fifo : fifos) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  worker.join();
  return inTime;
}

class FileAccessTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    root = MakeTempDir("fileaccess");
    outside = MakeTempDir("fileaccess-outside");
    UserDir = root + "home/.brixar/";
    fs::create_directories(UserDir);
    ResetSettingsToDefaults();
    std::memset(HighScoreTable, 0, sizeof HighScoreTable);
    PlayerFilesWritable = true;
    ScoresNotSaved = false;
  }
  void TearDown() override
  {
    fs::remove_all(root);
    fs::remove_all(outside);
    UserDir.clear();
    ResetSettingsToDefaults();
    ScoresNotSaved = false;
  }

  std::string root;
  std::string outside;
};

TEST_F(FileAccessTest, OnlyRegularFilesAreOpenedAndNothingWaitsForAWriter)
{
  const std::string fifo = UserDir + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  WriteWholeFile(UserDir + "plain", "plain bytes");
  fs::create_directories(UserDir + "folder");
  fs::create_symlink(fifo, UserDir + "link-to-fifo");
  fs::create_symlink(UserDir + "plain", UserDir + "link-to-plain");
  fs::create_symlink("/dev/null", UserDir + "device");
  // A socket, as a program listening in the folder leaves one.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = UserDir + "socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    const char* name;
    const char* bytes;  // nullptr: refused
    int error;
    bool line;
  } cases[] = {
      {"plain", "plain bytes", 0, false},
      {"link-to-plain", "plain bytes", 0, false},
      {"missing", nullptr, ENOENT, false},
      {"folder", nullptr, EISDIR, false},
      {"fifo", nullptr, EINVAL, true},
      {"link-to-fifo", nullptr, EINVAL, true},
      {"device", nullptr, EINVAL, true},
      {"socket", nullptr, EINVAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = UserDir + c.name;
    std::FILE* file = nullptr;
    bool refused = false;
    int error = 0;
    std::string out;
    EXPECT_TRUE(RunsWithoutWaiting([&] {
      out = Captured([&] {
        file = OpenPlayerFileForReading(path, &refused);
        error = errno;
      });
    }, {fifo}));
    EXPECT_EQ(refused, c.line);
    EXPECT_EQ(out, c.line ? "Refused '" + path + "': it is not a regular file\n" : "");
    if (c.bytes) {
      ASSERT_NE(file, nullptr);
      char buffer[64] = {};
      EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file), std::strlen(c.bytes));
      EXPECT_STREQ(buffer, c.bytes);
      std::fclose(file);
    } else {
      EXPECT_EQ(file, nullptr);
      EXPECT_EQ(error, c.error) << std::strerror(error);
    }
  }
  ::close(listener);
}

// Every file the game reads from the folder, a FIFO each: the game starts
// with its defaults at once and names each file it refused.
TEST_F(FileAccessTest, FifosInThePlayersFolderAreRefusedWithDefaults)
{
  std::vector<std::string> fifos;
  for (const char* name : {"config", "scores", "save", "customlevels"}) {
    fifos.push_back(UserDir + name);
    ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0644), 0);
  }
  fs::create_directories(UserDir + "replays");
  fifos.push_back(UserDir + "replays/score-01.replay");
  ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0644), 0);

  std::string out;
  SavedGame game;
  bool saveRead = true;
  ReplayFile replay;
  std::string why;
  bool replayRead = true;
  EXPECT_TRUE(RunsWithoutWaiting([&] {
    out = Captured([&] {
      LoadPlayerFiles();
      saveRead = ReadSavedGame(SavedGamePath(), game, true);
      replayRead = ReadReplayFile(fifos.back(), replay, why);
    });
  }, fifos));
  EXPECT_EQ(out.find("Refused '" + UserDir + "config': it is not a regular file\n"), 0u) << out;
  EXPECT_NE(out.find("Refused '" + UserDir + "scores': it is not a regular file\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Refused '" + UserDir + "save': it is not a regular file\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("error ("), std::string::npos) << "one line for each refused file: " << out;
  EXPECT_EQ(MusicVolume, 3);
  EXPECT_EQ(HighScoreTable[0].score, 0);
  EXPECT_FALSE(saveRead);
  EXPECT_FALSE(replayRead);
  EXPECT_EQ(why, "it is not a regular file");
  for (const std::string& fifo : fifos) {
    struct stat info;
    EXPECT_TRUE(::lstat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) << fifo << " is left alone";
  }
}

// A link planted at the writer's temporary name, to a file outside the
// folder or to nowhere: the save goes into the folder, nothing is written
// where the link points, and nothing of the link is left.
TEST_F(FileAccessTest, ALinkAtTheTemporaryNameIsNeverWrittenThrough)
{
  const std::string pid = std::to_string(::getpid());
  WriteWholeFile(outside + "theirs", "theirs");
  fs::create_symlink(outside + "theirs", UserDir + "config.tmp-" + pid);
  fs::create_symlink(outside + "nowhere", UserDir + "scores.tmp-" + pid);
  fs::create_directories(UserDir + "replays");
  fs::create_symlink(outside + "theirs", UserDir + "replays/score-01.replay.tmp-" + pid);

  std::string out = Captured([] { SavePlayerFiles(); });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(WriteFileSafely(UserDir + "replays/score-01.replay", "replay", 6));
  EXPECT_EQ(ReadWholeFile(outside + "theirs"), "theirs");
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "nowhere")));
  EXPECT_EQ(fs::file_size(UserDir + "config"), SettingsFileSize);
  EXPECT_EQ(fs::file_size(UserDir + "scores"), HighScoreFileSize);
  EXPECT_EQ(ReadWholeFile(UserDir + "replays/score-01.replay"), "replay");
  for (const char* name : {"config", "scores", "replays/score-01.replay"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(UserDir + name))) << name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(UserDir + name + ".tmp-" + pid))) << name;
  }
}

// A file that cannot be written is named in its error line, and a table
// that did not reach the disk is marked for the table screen.
TEST_F(FileAccessTest, AFailedWriteNamesItsFileAndMarksTheScores)
{
  const std::string folder = UserDir;
  UserDir = root + "plainfile/";
  WriteWholeFile(root + "plainfile", "x");
  std::string out = Captured([] { SavePlayerFiles(); });
  EXPECT_EQ(out, "error (20) - Not a directory: '" + UserDir + "config'\n" +
                     "error (20) - Not a directory: '" + UserDir + "scores'\n");
  EXPECT_TRUE(ScoresNotSaved);
  UserDir = folder;
  out = Captured([] { SavePlayerFiles(); });
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ScoresNotSaved);
}

}  // namespace

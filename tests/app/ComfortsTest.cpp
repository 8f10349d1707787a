// The comforts file: written safely beside the settings, read back after a
// restart, and refused as a whole (defaults, one line naming it) when its
// content is not the game's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "TestSupport.h"
#include "app/Comforts.h"
#include "app/Globals.h"
#include "app/PlayerFiles.h"

namespace fs = std::filesystem;

namespace {

class ComfortsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    root = MakeTempDir("comforts");
    UserDir = root + "home/.brixar/";
    MakeDirectories(UserDir);
    ResetSettingsToDefaults();
    ApplyComforts(Comforts());
    PlayerFilesWritable = true;
  }
  void TearDown() override
  {
    fs::remove_all(root);
    UserDir.clear();
    ApplyComforts(Comforts());
    PlayerFilesWritable = true;
  }

  // Loads the comforts file; what the game printed.
  std::string Load()
  {
    ::testing::internal::CaptureStdout();
    LoadComforts();
    return ::testing::internal::GetCapturedStdout();
  }

  std::string root;
};

TEST_F(ComfortsTest, WrittenSafelyAndReadBackAfterARestartWithTheSettingsUntouched)
{
  // The settings record as a first run writes it, before any comfort changes.
  SavePlayerFiles();
  const std::string settings = ReadWholeFile(SettingsFilePath());
  ASSERT_EQ(settings.size(), SettingsFileSize);

  MouseSensitivity = 225;
  WindowScaleChoice = 2;
  SoundMuted = true;
  ASSERT_TRUE(SaveComforts());
  EXPECT_EQ(ReadWholeFile(ComfortsFilePath()),
            "# Brikon: Zentra comforts, one `name value` a line\n"
            "mouse-sensitivity 225\nwindow-scale 2\nmute 1\n");
  EXPECT_FALSE(fs::exists(ComfortsFilePath() + ".tmp-" + std::to_string(::getpid())));

  // A restart: everything back to the defaults, then the player's files read.
  ApplyComforts(Comforts());
  ::testing::internal::CaptureStdout();
  LoadPlayerFiles();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(MouseSensitivity, 225);
  EXPECT_EQ(WindowScaleChoice, 2);
  EXPECT_TRUE(SoundMuted);
  SavePlayerFiles();
  EXPECT_EQ(ReadWholeFile(SettingsFilePath()), settings);

  // A run that leaves the player's files alone writes no comforts either.
  PlayerFilesWritable = false;
  MouseSensitivity = 50;
  EXPECT_FALSE(SaveComforts());
  EXPECT_NE(ReadWholeFile(ComfortsFilePath()).find("mouse-sensitivity 225"), std::string::npos);
}

TEST_F(ComfortsTest, WhatTheGameWroteAndHandEditsOfItAreRead)
{
  // No file yet: the defaults, and nothing said.
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(MouseSensitivity, 100);

  WriteWholeFile(ComfortsFilePath(),
                 "# a comment\r\n\nmouse-sensitivity 300\r\nwindow-scale 0\nmute 0\n"
                 "a-later-comfort 12\nmouse-sensitivity 50");
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(MouseSensitivity, 50);  // the last of two lines
  EXPECT_EQ(WindowScaleChoice, 0);
  EXPECT_FALSE(SoundMuted);
}

TEST_F(ComfortsTest, HostileContentIsRefusedWithOneLineAndTheDefaults)
{
  const struct {
    const char* what;
    std::string text;
    const char* why;
  } cases[] = {
      {"sensitivity too high", "mouse-sensitivity 325\n", "line 1 sets mouse-sensitivity out of its range"},
      {"sensitivity too low", "mute 1\nmouse-sensitivity 25\n", "line 2 sets mouse-sensitivity out of its range"},
      {"sensitivity off its steps", "mouse-sensitivity 110\n", "line 1 sets mouse-sensitivity out of its range"},
      {"negative scale", "window-scale -1\n", "line 1 sets window-scale out of its range"},
      {"huge scale", "window-scale 999999\n", "line 1 sets window-scale out of its range"},
      {"mute not a flag", "mute 2\n", "line 1 sets mute out of its range"},
      {"no value", "mute\n", "line 1 is not a name and a value"},
      {"empty value", "mute \n", "line 1 has no number for its value"},
      {"two spaces", "mute  1\n", "line 1 has no number for its value"},
      {"a word for a value", "mute yes\n", "line 1 has no number for its value"},
      {"digits past any int", "window-scale 99999999999999999999\n", "line 1 has no number for its value"},
      {"trailing text", "mute 1 please\n", "line 1 has no number for its value"},
      {"odd name", "Mute 1\n", "line 1 is not a name and a value"},
      {"a NUL byte", std::string("mute 1\n\0\n", 9), "line 2 holds a byte that is no text"},
      {"binary noise", "\x89PNG\r\n\x1a\n", "line 1 holds a byte that is no text"},
      {"too large", std::string(MaxComfortsFileSize + 1, '#'), "it is too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The good lines before a bad one do not count either.
    WriteWholeFile(ComfortsFilePath(), "mouse-sensitivity 200\nwindow-scale 3\n" + c.text);
    std::string expectedWhy = c.why;
    // Two lines come before each case's own.
    if (expectedWhy.rfind("line ", 0) == 0) {
      const int n = std::stoi(expectedWhy.substr(5)) + 2;
      expectedWhy = "line " + std::to_string(n) + expectedWhy.substr(expectedWhy.find(' ', 5));
    }
    EXPECT_EQ(Load(), "Refused '" + ComfortsFilePath() + "': " + expectedWhy + "; using the default comforts.\n");
    EXPECT_EQ(MouseSensitivity, 100);
    EXPECT_EQ(WindowScaleChoice, 0);
    EXPECT_FALSE(SoundMuted);
  }

  // A folder or a FIFO at the name: refused, one line, the game goes on.
  fs::remove(ComfortsFilePath());
  fs::create_directory(ComfortsFilePath());
  EXPECT_EQ(Load(), "Refused '" + ComfortsFilePath() + "': it cannot be read (Is a directory); using the default comforts.\n");
  fs::remove(ComfortsFilePath());
  ASSERT_EQ(::mkfifo(ComfortsFilePath().c_str(), 0600), 0);
  EXPECT_EQ(Load(), "Refused '" + ComfortsFilePath() + "': it is not a regular file\n");
  EXPECT_EQ(MouseSensitivity, 100);
}

TEST(ComfortStepsTest, SensitivityStepsStayInRange)
{
  EXPECT_EQ(StepSensitivity(100, 1), 125);
  EXPECT_EQ(StepSensitivity(100, -1), 75);
  EXPECT_EQ(StepSensitivity(50, -1), 50);
  EXPECT_EQ(StepSensitivity(300, 1), 300);
}

}  // namespace

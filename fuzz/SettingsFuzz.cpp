// The settings file, read at start-up: whatever it holds, the settings that
// come out are ones the options screen and the video code can show and use.
#include "FuzzCommon.h"
#include "app/PlayerFiles.h"

namespace {

void CheckSettings()
{
  FUZZ_CHECK(SoundVolume >= 0 && SoundVolume <= 10);
  FUZZ_CHECK(MusicVolume >= 0 && MusicVolume <= 10);
  FUZZ_CHECK(DepthIndex >= 0 && DepthIndex <= 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string folder = FuzzFolder();
  ResetSettingsToDefaults();
  WriteFuzzFile(SettingsFilePath(), data, size);
  LoadPlayerFiles();
  CheckSettings();

  // Writing the settings and reading them again changes nothing.
  uint8_t record[SettingsFileSize];
  EncodeSettings(record);
  const int32_t sound = SoundVolume, music = MusicVolume, depth = DepthIndex;
  const bool flags[] = {Fullscreen, UseOpenGL, ShowFps, TutorialHints, AutoUseBonuses};
  ResetSettingsToDefaults();
  DecodeSettings(record, sizeof record);
  FUZZ_CHECK(SoundVolume == sound && MusicVolume == music && DepthIndex == depth);
  const bool again[] = {Fullscreen, UseOpenGL, ShowFps, TutorialHints, AutoUseBonuses};
  for (int i = 0; i < 5; ++i) FUZZ_CHECK(flags[i] == again[i]);

  // Any prefix of the record, as a file cut short would hold.
  DecodeSettings(data, size < SettingsFileSize ? size : SettingsFileSize);
  CheckSettings();
  return 0;
}

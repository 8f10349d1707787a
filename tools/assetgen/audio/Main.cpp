// Generator for the audio asset group: argv[1] = pack member folder,
// argv[2] = folder of loose files (music), argv[3] = this group's source folder;
// an optional "--skip-ogg" leaves out the two slow Ogg tracks (for tests).
//
// Writes the sixteen effects into the pack folder, and beside the pack the two
// in-game tracks as Ogg Vorbis and the menu track as an S3M module, all from
// the note data in songs/.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Effects.h"
#include "Loudness.h"
#include "OggWriter.h"
#include "S3mWriter.h"
#include "Sequencer.h"
#include "Song.h"
#include "common/AssetIO.h"

int main(int argc, char** argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PAKDIR RESDIR SRCDIR [--skip-ogg]\n", argv[0]);
    return 2;
  }
  const std::string pakDir = argv[1], resDir = argv[2], srcDir = argv[3];
  const bool skipOgg = argc > 4 && std::string(argv[4]) == "--skip-ogg";
  audio::WriteEffects(pakDir);

  const char* tracks[] = {"module01", "module02"};
  for (int i = 0; i < 2 && !skipOgg; ++i) {
    audio::Song song = audio::LoadSong(srcDir + "/songs/" + tracks[i] + ".txt");
    audio::StereoBuffer music = audio::RenderSong(song);
    audio::LoudnessMeter meter(audio::SampleRate, 2);
    float peak = 0.0f;
    for (size_t k = 0; k < music.left.size(); ++k) {
      double frame[2] = {music.left[k], music.right[k]};
      meter.Push(frame);
      peak = std::max({peak, std::fabs(music.left[k]), std::fabs(music.right[k])});
    }
    std::printf("%s.ogg       %6.1f LUFS  range %4.1f LU  peak %5.1f dBFS  %.1f s\n", tracks[i], meter.Integrated(),
                meter.Range(), 20.0 * std::log10(std::max(peak, 1e-9f)), meter.Seconds());
    audio::WriteOgg(resDir + "/" + tracks[i] + ".ogg", music, 0.4f, 0x42520000 + i + 1, song.title);
  }
  audio::Song menu = audio::LoadSong(srcDir + "/songs/module03.txt");
  assetgen::WriteFileBytes(resDir + "/module03.s3m", audio::BuildS3m(menu));
  return 0;
}

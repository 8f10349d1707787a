/*
 * Encodes a stereo float buffer as Ogg Vorbis in memory and writes the file in one go at the end.
 * Samples enter the analysis state in chunks, finished blocks become packets, packets gather in
 * the Ogg stream, and each completed page is appended to one byte vector. The three header packets
 * must enter the stream before the audio, and a zero-length write closes it.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/AssetIO.h"

namespace audio {

namespace {

// The page points into memory owned by libogg that later stream calls may reuse, so both parts are
// copied out at once.
void Append(std::vector<uint8_t>& out, const ogg_page& page)
{
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

void WriteOgg(const std::string& path, const StereoBuffer& music, float quality, int serial,
              const std::string& title)
{
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, SampleRate, quality) != 0) {
    std::fprintf(stderr, "vorbis encoder refused quality %.2f\n", quality);
    std::exit(1);
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::vector<uint8_t> out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing, unlike pageout, forces out pages that are not full, so the first audio packet starts
  // on a fresh page as Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) Append(out, page);

  const size_t total = music.left.size();
  const size_t chunk = 4096;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    size_t n = std::min(chunk, total - done);
    if (n == 0) {
      // Writing zero samples declares the end of input; the encoder then marks its last packet,
      // which sets the end flag tested on the pages below.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        buf[0][i] = music.left[done + i];
        buf[1][i] = music.right[done + i];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          Append(out, page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    if (n == 0 && !finished) {
      // Nothing more to encode: whatever is left goes out as the last page.
      while (ogg_stream_flush(&stream, &page)) Append(out, page);
      finished = true;
    }
  }
  // The block and analysis state refer to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  assetgen::WriteFileBytes(path, out);
}

}  // namespace audio

// Ogg Vorbis encoding of the rendered score with libvorbisenc: fixed serial number and settings,
// so the same samples always give the same bytes.
#include <vorbis/vorbisenc.h>

#include <cstring>

#include "music.h"

namespace music {

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr float QUALITY = 0.32f;  // about 110 kbit/s: ~2 MB for the whole score
constexpr int STREAM_SERIAL = 0x41474C57;
// Frames handed to the encoder per turn, about 23 ms at 44,100 Hz; the encoder picks its own block
// sizes.
constexpr int BLOCK_FRAMES = 1024;

// The page only points into memory owned by the stream, so its bytes are copied out before the
// next libogg call on that stream can reuse them.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeStream(const std::vector<int16_t>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, 2, SAMPLE_RATE, QUALITY);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, STREAM_SERIAL);

  std::vector<uint8_t> out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing here closes the header pages early, because Vorbis in Ogg requires the first audio
  // packet to start on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) appendPage(out, page);

  const size_t frames = samples.size() / 2;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    // 2,500 frames go in as 1024, 1024 and 452; the next turn gets n = 0, and so does the first
    // turn for empty input.
    const size_t n = frames - done < BLOCK_FRAMES ? frames - done : BLOCK_FRAMES;
    if (n == 0) {
      // Zero frames tells libvorbis that the input has ended, so it drains what it holds and marks
      // the last packet as end of stream.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        // Interleaved samples are split into one array per channel and scaled to floats: -32768
        // becomes -1.0, 32767 just under 1.0.
        buffer[0][i] = samples[2 * (done + i)] / 32768.0f;
        buffer[1][i] = samples[2 * (done + i) + 1] / 32768.0f;
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    // One submission can yield no block or several, since the encoder buffers input to overlap its
    // windows.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    if (n == 0) finished = true;
  }
  while (ogg_stream_flush(&stream, &page)) appendPage(out, page);

  // Teardown runs in reverse order of setup, with the info last because the encoder state refers
  // to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace music

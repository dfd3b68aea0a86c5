// The built-in music stream: its length agrees with the show's end, and the lock-step device's
// WAV is the stream as decoded, at the start-up volume, from its first sample.
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <cstdlib>

#include "audio/music.h"
#include "audio_fakeboard.h"
#include "fx2d/bank.h"
#include "platform/frontend/outputfile.h"
#include "platform/sound/virtualsound.h"

namespace {

constexpr uint32_t SHOW_END = 12'800'000;  // the script finishes once the clock passes this

struct Reader {
  size_t at = 0;
};
size_t readBank(void* out, size_t size, size_t count, void* p) {
  Reader& r = *static_cast<Reader*>(p);
  const size_t n = size ? std::min(count, (bankMusicStream.size - r.at) / size) : 0;
  std::memcpy(out, bankMusicStream.data + r.at, n * size);
  r.at += n * size;
  return n;
}

// The first `limit` samples of the stream (all of it if limit is 0), and the stream's length.
std::vector<int16_t> decodeBank(size_t limit, size_t* totalSamples) {
  Reader reader;
  OggVorbis_File vf;
  const ov_callbacks cb = {readBank, nullptr, nullptr, nullptr};
  std::vector<int16_t> out;
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) != 0) return out;
  EXPECT_EQ(ov_info(&vf, -1)->channels, 2);
  EXPECT_EQ(ov_info(&vf, -1)->rate, 44'100);
  char buf[4096];
  int bitstream = 0;
  size_t total = 0;
  for (long n; (n = ov_read(&vf, buf, sizeof buf, &bitstream)) > 0;) {
    const int16_t* s = reinterpret_cast<const int16_t*>(buf);
    for (long i = 0; i < n / 2 && (limit == 0 || out.size() < limit); ++i) out.push_back(s[i]);
    total += static_cast<size_t>(n / 2);
  }
  ov_clear(&vf);
  *totalSamples = total;
  return out;
}

TEST(MusicStream, OutlastsTheShowByItsTailAndNoMore) {
  size_t total = 0;
  decodeBank(1, &total);
  // The clock leads the sound by under 0.1 s, and the stream must not repeat before the end.
  EXPECT_GT(total, SHOW_END + 16'384u);
  EXPECT_LT(total, SHOW_END + 6u * 88'200u);  // the tail after the end fades within seconds
}

TEST(MusicStream, TheLockStepDevicePlaysTheStreamFromItsFirstSample) {
  FakeBoard fake;
  setBoard(&fake);
  fakeBoard = &fake;
  const std::string path = ::testing::TempDir() + "audio_stream_test.wav";
  OutputFile out;
  std::string error;
  ASSERT_TRUE(out.open(path, error)) << error;
  ASSERT_TRUE(recordVirtualSound(&out));
  fake.sound = openVirtualSound();
  startMusic(nullptr);
  constexpr int FRAMES = 600;
  for (int f = 0; f < FRAMES; ++f) {
    virtualSoundPlayFrame();
    fake.runAgents();
  }
  stopMusic();
  closeVirtualSound();
  fakeBoard = nullptr;
  ASSERT_TRUE(out.commit(error)) << error;

  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(path.c_str());
  ASSERT_EQ(wav.size(), 44u + FRAMES * 735u * 4u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);

  size_t total = 0;
  const std::vector<int16_t> decoded = decodeBank(FRAMES * 735 * 2, &total);
  ASSERT_EQ(decoded.size(), FRAMES * 735u * 2u);
  for (size_t i = 0; i < decoded.size(); ++i) {
    const int16_t played = static_cast<int16_t>(wav[44 + 2 * i] | wav[45 + 2 * i] << 8);
    ASSERT_EQ(played, static_cast<int16_t>((decoded[i] * 180) >> 8)) << i;
  }
}

}  // namespace

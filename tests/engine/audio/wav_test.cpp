// The WAV reader on good files of every layout it accepts and on broken ones: each broken file
// is an error saying what is wrong, and no cut or damaged file reads out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/audio/wav_codec.h"

namespace nr::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores numbers: 0xFFFE becomes FE FF. Bits above the lower 16 are
// dropped.
void put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A negative size writes the true body length; another value puts a false length in the header
// while the body stays as it is, which is how the broken cases are made. An odd body gets a
// padding byte that the size does not count: 5 bytes give size 5 and 14 bytes in all.
Bytes chunk(const char* id, const Bytes& body, int64_t size = -1) {
  Bytes b(id, id + 4);
  put32(b, size < 0 ? uint32_t(body.size()) : uint32_t(size));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}

// Cases fill this by position and leave the tail at its defaults, so the order of the fields
// matters. For align and byte_rate, -1 means a value that fits the other fields.
struct Fmt {
  uint32_t tag = 1, channels = 1, rate = 22050, bits = 16;
  int64_t align = -1, byte_rate = -1;
};

// Stereo 16-bit at 44100 Hz gives align 2 x 16 / 8 = 4 and byte rate 176400. The byte rate follows
// an overridden align, so the "block align" case, with 4 for mono, carries a matching 88200 and
// the align is its one fault.
Bytes fmt(Fmt f = {}) {
  Bytes b;
  uint32_t align = f.align < 0 ? f.channels * f.bits / 8 : uint32_t(f.align);
  put16(b, f.tag);
  put16(b, f.channels);
  put32(b, f.rate);
  put32(b, f.byte_rate < 0 ? f.rate * align : uint32_t(f.byte_rate));
  put16(b, align);
  put16(b, f.bits);
  return b;
}

Bytes pcm(std::initializer_list<int16_t> s) {
  Bytes b;
  for (int16_t v : s) put16(b, uint16_t(v));
  return b;
}

// The RIFF size counts from "WAVE" on, so a correct one is the file length less 8.
Bytes riff(std::initializer_list<Bytes> chunks, int64_t size = -1) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  put32(b, size < 0 ? uint32_t(body.size()) : uint32_t(size));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The basic 16 bytes plus 24 more make a 40-byte chunk. cbSize counts what follows it: 2 + 4 + 16
// = 22. Tag 0xFFFE moves the real format into the GUID, and guid must point to 16 readable bytes.
Bytes extensible(const uint8_t* guid) {
  Bytes b = fmt({0xFFFE, 2, 44100, 16});
  put16(b, 22);      // cbSize
  put16(b, 16);      // valid bits
  put32(b, 3);       // front left and right
  b.insert(b.end(), guid, guid + 16);
  return b;
}
constexpr uint8_t kPcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
constexpr uint8_t kFloat[16] = {3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};

// ---------------------------------------------------------------- good files

struct GoodCase {
  const char* what;
  Bytes file;
  int channels;
  int rate;
  // Channels are interleaved, and a 16-bit value is divided by 32768: 16384 gives 0.5 and -32768
  // gives -1, but 32767 stays just below 1.
  std::vector<float> samples;
};

class WavGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavGood, Reads) {
  const GoodCase& c = GetParam();
  WavData w;
  std::string error;
  ASSERT_TRUE(decode_wav(c.file, w, error)) << c.what << ": " << error;
  EXPECT_EQ(w.channels, c.channels);
  EXPECT_EQ(w.sample_rate, c.rate);
  ASSERT_EQ(w.samples.size(), c.samples.size());
  for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(w.samples[i], c.samples[i]) << c.what << " " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WavGood,
    ::testing::Values(
        GoodCase{"mono", riff({chunk("fmt ", fmt()), chunk("data", pcm({0, 16384, -32768, 32767}))}), 1, 22050,
                 {0, 0.5f, -1, 32767 / 32768.0f}},
        GoodCase{"stereo", riff({chunk("fmt ", fmt({1, 2, 44100})), chunk("data", pcm({1000, -1000}))}), 2, 44100,
                 {1000 / 32768.0f, -1000 / 32768.0f}},
        GoodCase{"other chunks skipped, odd sizes padded",
                 riff({chunk("LIST", Bytes(5, 'x')), chunk("fmt ", fmt()), chunk("fact", Bytes(4, 0)),
                       chunk("data", pcm({-16384}))}),
                 1, 22050, {-0.5f}},
        GoodCase{"extensible PCM", riff({chunk("fmt ", extensible(kPcm)), chunk("data", pcm({8192, 8192}))}), 2, 44100,
                 {0.25f, 0.25f}},
        GoodCase{"a longer fmt chunk", riff({chunk("fmt ", [] { Bytes b = fmt(); put16(b, 0); return b; }()),
                                             chunk("data", pcm({0}))}),
                 1, 22050, {0}},
        GoodCase{"bytes after the RIFF are ignored",
                 [] {
                   // The RIFF size was written before the extra bytes are appended, so it does not
                   // cover them.
                   Bytes b = riff({chunk("fmt ", fmt()), chunk("data", pcm({0}))});
                   b.insert(b.end(), {'j', 'u', 'n', 'k'});
                   return b;
                 }(),
                 1, 22050, {0}}));

// The writer brings 1.5 down to full scale, hence the std::min. The tolerance is one 16-bit step,
// which rounding needs and which full scale needs too, since the highest stored value is 32767.
TEST(Wav, WriterAndReaderAgree) {
  std::vector<float> s{0, 0.25f, -0.25f, 0.999f, -1, 1.5f /* clamped */};
  Bytes b = encode_wav(s, 2, 22050);
  WavData w;
  std::string error;
  ASSERT_TRUE(decode_wav(b, w, error)) << error;
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.sample_rate, 22050);
  ASSERT_EQ(w.samples.size(), s.size());
  for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(w.samples[i], std::min(s[i], 1.0f), 1.0 / 32768);
}

// ---------------------------------------------------------------- broken files

struct BrokenCase {
  const char* what;
  Bytes file;
  const char* expected;  // part of the error
};

class WavBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(WavBroken, IsAClearError) {
  const BrokenCase& c = GetParam();
  WavData w;
  std::string error;
  EXPECT_FALSE(decode_wav(c.file, w, error)) << c.what;
  EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  // A failed read must not leave samples behind from the part that was still readable.
  EXPECT_TRUE(w.samples.empty());
}

// Four bytes are two mono frames or one stereo frame, so in the cases that use it the data itself
// gives no reason to fail.
const Bytes kData = chunk("data", pcm({1, 2}));

// Each file has one fault, so that the expected text comes from the check meant. "half a frame"
// puts 2 bytes where a stereo frame takes 4. The size 0xFFFFFFFF would wrap round if it were added
// to an offset in 32 bits, and could then pass for a size that fits.
INSTANTIATE_TEST_SUITE_P(
    Table, WavBroken,
    ::testing::Values(
        BrokenCase{"empty", {}, "too short"},
        BrokenCase{"eleven bytes", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, "too short"},
        BrokenCase{"not RIFF", [] { Bytes b = riff({chunk("fmt ", fmt()), kData}); b[3] = 'X'; return b; }(),
                   "not a RIFF/WAVE"},
        BrokenCase{"not WAVE", [] { Bytes b = riff({chunk("fmt ", fmt()), kData}); b[8] = 'A'; return b; }(),
                   "not a RIFF/WAVE"},
        BrokenCase{"RIFF longer than the file", riff({chunk("fmt ", fmt()), kData}, 1000), "cut off"},
        BrokenCase{"no chunks", riff({}), "no \"fmt \" chunk"},
        BrokenCase{"no data", riff({chunk("fmt ", fmt())}), "no \"data\" chunk"},
        BrokenCase{"data first", riff({kData, chunk("fmt ", fmt())}), "comes before the \"fmt \" chunk"},
        BrokenCase{"two fmt", riff({chunk("fmt ", fmt()), chunk("fmt ", fmt()), kData}), "two \"fmt \" chunks"},
        BrokenCase{"fmt too short", riff({chunk("fmt ", Bytes(14, 0)), kData}), "at least 16"},
        BrokenCase{"float samples", riff({chunk("fmt ", fmt({3, 1, 22050, 32})), kData}), "format 3 is not PCM"},
        BrokenCase{"8-bit", riff({chunk("fmt ", fmt({1, 1, 22050, 8})), kData}), "8-bit samples"},
        BrokenCase{"24-bit", riff({chunk("fmt ", fmt({1, 1, 22050, 24})), kData}), "24-bit samples"},
        BrokenCase{"3 channels", riff({chunk("fmt ", fmt({1, 3})), kData}), "3 channels"},
        BrokenCase{"0 channels", riff({chunk("fmt ", fmt({1, 0})), kData}), "0 channels"},
        BrokenCase{"rate 0", riff({chunk("fmt ", fmt({1, 1, 0})), kData}), "sample rate 0 Hz"},
        BrokenCase{"block align", riff({chunk("fmt ", fmt({1, 1, 22050, 16, 4})), kData}), "block align 4"},
        BrokenCase{"byte rate", riff({chunk("fmt ", fmt({1, 1, 22050, 16, -1, 7})), kData}), "byte rate 7"},
        BrokenCase{"extensible float", riff({chunk("fmt ", extensible(kFloat)), kData}), "extensible format is not PCM"},
        BrokenCase{"extensible cut short", riff({chunk("fmt ", fmt({0xFFFE, 2, 44100})), kData}), "too short"},
        BrokenCase{"half a frame", riff({chunk("fmt ", fmt({1, 2, 44100})), chunk("data", pcm({1}))}),
                   "does not hold whole frames"},
        BrokenCase{"empty data", riff({chunk("fmt ", fmt()), chunk("data", {})}), "holds no samples"},
        BrokenCase{"data longer than the file", riff({chunk("fmt ", fmt()), chunk("data", pcm({1, 2}), 400)}),
                   "announces 400 bytes, only 4 follow"},
        BrokenCase{"data size 0xFFFFFFFF", riff({chunk("fmt ", fmt()), chunk("data", pcm({1, 2}), 0xFFFFFFFFll)}),
                   "announces 4294967295 bytes"},
        BrokenCase{"cut inside a chunk header",
                   riff({chunk("fmt ", fmt()), Bytes{'d', 'a', 't'}}), "chunk header is cut off"}));

// Every prefix of a good file, and every single damaged byte, reads as success or as an error:
// never past the end (the sanitizer build checks the reads).
TEST(Wav, CutAndDamagedFilesNeverReadOutOfBounds) {
  // The odd-sized LIST chunk brings skipping and padding into the cuts as well. The file is 12 +
  // 12 + 24 + 16 = 64 bytes long.
  const Bytes good = riff({chunk("LIST", Bytes(3, 'x')), chunk("fmt ", fmt({1, 2, 22050})), chunk("data", pcm({1, 2, 3, 4}))});
  for (size_t n = 0; n < good.size(); ++n) {
    Bytes cut(good.begin(), good.begin() + long(n));
    WavData w;
    std::string error;
    EXPECT_FALSE(decode_wav(cut, w, error)) << "a file cut to " << n << " bytes is not read";
    EXPECT_FALSE(error.empty());
    // The size field takes bytes 4 to 7, so a shorter cut has no room for it and n - 8 would wrap
    // below zero. The result of the second read is not checked; it runs for the memory reads it
    // makes.
    if (n >= 8) {
      // Its header patched to the cut length: now every chunk size is checked against the rest.
      uint32_t size = uint32_t(n - 8);
      std::memcpy(cut.data() + 4, &size, 4);
      decode_wav(cut, w, error);
    }
  }
  for (size_t i = 0; i < good.size(); ++i)
    for (uint8_t v : {uint8_t(0), uint8_t(0x7f), uint8_t(0xff)}) {
      Bytes bad = good;
      bad[i] = v;
      WavData w;
      std::string error;
      // Success is allowed, as damage to a sample or to the skipped LIST body still leaves a
      // readable file, and v may equal the byte it replaces.
      if (!decode_wav(bad, w, error)) {
        EXPECT_FALSE(error.empty());
      }
    }
}

}  // namespace
}  // namespace nr::test

// WAV reading and writing. Every read goes through Cursor, which refuses to step past the end,
// and every chunk size is compared with what is left before it is used.
#include "engine/audio/wav_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nr {

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. Neither
// reader checks bounds; the caller must know the bytes are there.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// The PCM sub-format of WAVE_FORMAT_EXTENSIBLE: {00000001-0000-0010-8000-00aa00389b71}.
constexpr uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                  0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

// Holds zeros until read_format succeeds, so block_align may be used as a divisor only once a "fmt
// " chunk has been read.
struct Format {
  int channels = 0;
  int sample_rate = 0;
  int block_align = 0;
};

// Sets f only when all checks pass; on failure it fills error and leaves f alone.
bool read_format(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
  // The fixed fields read below take up exactly these 16 bytes, so the test has to come first.
  if (size < 16) {
    error = "the \"fmt \" chunk is " + std::to_string(size) + " bytes, at least 16 are needed";
    return false;
  }
  uint16_t tag = u16(p);
  uint16_t channels = u16(p + 2);
  uint32_t rate = u32(p + 4);
  uint32_t byte_rate = u32(p + 8);
  uint16_t block_align = u16(p + 12);
  uint16_t bits = u16(p + 14);
  // The sub-format starts at byte 24 and is 16 bytes long, hence 40; the 22 is the size of the
  // three fields after cbSize (2 + 4 + 16).
  if (tag == 0xFFFE) {
    // Extensible: cbSize (2), valid bits (2), channel mask (4), sub-format GUID (16).
    if (size < 40 || u16(p + 16) < 22) {
      error = "the extensible \"fmt \" chunk is too short";
      return false;
    }
    if (std::memcmp(p + 24, kPcmGuid, 16) != 0) {
      error = "the extensible format is not PCM";
      return false;
    }
  } else if (tag != 1) {
    error = "format " + std::to_string(tag) + " is not PCM (only 16-bit PCM is read)";
    return false;
  }
  if (bits != 16) {
    error = std::to_string(bits) + "-bit samples (only 16-bit PCM is read)";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = std::to_string(channels) + " channels (1 or 2 are read)";
    return false;
  }
  // The upper limit also keeps the later conversion of the rate to int in range.
  if (rate < 1000 || rate > 384000) {
    error = "sample rate " + std::to_string(rate) + " Hz is outside 1000..384000";
    return false;
  }
  // Stereo at 44100 Hz needs a block align of 4 and a byte rate of 176400. The product cannot
  // overflow: by the time it is formed, rate and block align have both been bounded.
  if (block_align != channels * 2 || byte_rate != rate * block_align) {
    error = "block align " + std::to_string(block_align) + " and byte rate " + std::to_string(byte_rate) +
            " do not match " + std::to_string(channels) + " channels of 16 bits at " + std::to_string(rate) + " Hz";
    return false;
  }
  f = {channels, int(rate), block_align};
  return true;
}

// Writes little-endian values into a buffer sized up front.
struct Writer {
  // The next byte to write. Nothing checks for the end, so the buffer must be sized for everything
  // written.
  uint8_t* p;
  void u16(uint16_t x) {
    *p++ = uint8_t(x);
    *p++ = uint8_t(x >> 8);
  }
  void u32(uint32_t x) {
    for (int i = 0; i < 4; ++i) *p++ = uint8_t(x >> (8 * i));
  }
  void id(const char* s) {
    std::memcpy(p, s, 4);
    p += 4;
  }
};

}  // namespace

// Walks the chunks in file order and stops at the first "data" chunk, so what follows it is not
// examined. Samples are stored only after the last check, which keeps out empty on failure.
bool decode_wav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
  out = {};
  const uint8_t* b = bytes.data();
  const size_t n = bytes.size();
  if (n < 12) {
    error = "the file is " + std::to_string(n) + " bytes, too short for a WAV header";
    return false;
  }
  if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // The RIFF size counts from byte 8. Trailing bytes after it are ignored; a RIFF that claims
  // more than the file holds is a cut-off file.
  uint64_t riff_end = uint64_t(u32(b + 4)) + 8;
  if (riff_end > n) {
    error = "the file is cut off: its header announces " + std::to_string(riff_end) + " bytes, it has " +
            std::to_string(n);
    return false;
  }
  Format fmt;
  bool have_fmt = false;
  size_t pos = 12;
  // Each turn handles one chunk: an 8-byte header, the body and a pad byte if the size is odd. A
  // chunk at byte 12 with 5 bytes puts the next at 12 + 8 + 5 + 1 = 26.
  while (pos < riff_end) {
    if (riff_end - pos < 8) {
      error = "a chunk header is cut off at byte " + std::to_string(pos);
      return false;
    }
    const uint8_t* id = b + pos;
    uint32_t size = u32(b + pos + 4);
    size_t body = pos + 8;
    // Comparing with what is left avoids a sum that could wrap; body is at most riff_end because
    // the header was found to fit.
    if (uint64_t(size) > riff_end - body) {
      error = "the \"" + std::string(reinterpret_cast<const char*>(id), 4) + "\" chunk at byte " + std::to_string(pos) +
              " announces " + std::to_string(size) + " bytes, only " + std::to_string(riff_end - body) + " follow";
      return false;
    }
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (have_fmt) {
        error = "two \"fmt \" chunks";
        return false;
      }
      if (!read_format(b + body, size, fmt, error)) return false;
      have_fmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      // The format must be known first: the frame check divides by its block_align.
      if (!have_fmt) {
        error = "the \"data\" chunk comes before the \"fmt \" chunk";
        return false;
      }
      if (size % uint32_t(fmt.block_align) != 0) {
        error = "the \"data\" chunk (" + std::to_string(size) + " bytes) does not hold whole frames of " +
                std::to_string(fmt.block_align) + " bytes";
        return false;
      }
      if (size == 0) {
        error = "the \"data\" chunk holds no samples";
        return false;
      }
      size_t count = size / 2;
      out.samples.resize(count);
      const uint8_t* s = b + body;
      // The cast to int16_t restores the sign. -32768 becomes -1, while 32767 stays just below 1.
      for (size_t i = 0; i < count; ++i) out.samples[i] = float(int16_t(u16(s + 2 * i))) / 32768.0f;
      out.channels = fmt.channels;
      out.sample_rate = fmt.sample_rate;
      return true;
    }
    // Chunks are padded to an even size; the pad byte may be missing at the very end.
    pos = body + size + (size & 1u);
  }
  error = have_fmt ? "no \"data\" chunk" : "no \"fmt \" chunk";
  return false;
}

// channels and sample_rate are written as given. For decode_wav to accept the result, they must be
// within its limits and samples must hold at least one whole frame and no partial one.
std::vector<uint8_t> encode_wav(std::span<const float> samples, int channels, int sample_rate) {
  const uint32_t data_bytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> v(44 + size_t(data_bytes));
  Writer w{v.data()};
  w.id("RIFF");
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8 plus the
  // data.
  w.u32(36 + data_bytes);
  w.id("WAVE");
  w.id("fmt ");
  w.u32(16);
  w.u16(1);
  w.u16(uint16_t(channels));
  w.u32(uint32_t(sample_rate));
  w.u32(uint32_t(sample_rate * channels * 2));
  w.u16(uint16_t(channels * 2));
  w.u16(16);
  w.id("data");
  w.u32(data_bytes);
  for (float s : samples) {
    // The reader's scale (1 / 32768), so that a sample reads back within half a step.
    float c = std::isfinite(s) ? std::fmax(-1.0f, std::fmin(1.0f, s)) : 0.0f;
    // 1.0 scales to 32768, one more than int16_t holds, so it is cut to 32767; -1.0 fits exactly.
    long q = std::clamp(std::lrint(double(c) * 32768.0), -32768L, 32767L);
    w.u16(uint16_t(int16_t(q)));
  }
  return v;
}

}  // namespace nr

// WAV files of 16-bit PCM: a strict reader that checks every size against the bytes it has (a
// short, damaged or unsupported file is an error that says what and where, never a crash), and
// the writer the clip generator and the tests use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nr {

struct WavData {
  int channels = 0;
  int sample_rate = 0;
  std::vector<float> samples;  // interleaved, -1..1
};

// Reads RIFF/WAVE with a "fmt " chunk of PCM (format 1, or the extensible format with the PCM
// sub-format), 1 or 2 channels, 16 bits, and a "data" chunk of whole frames. Other chunks are
// skipped. On failure `out` is left empty and `error` says what is wrong.
bool decode_wav(std::span<const uint8_t> bytes, WavData& out, std::string& error);

// 16-bit PCM; samples are clamped to -1..1 and rounded.
std::vector<uint8_t> encode_wav(std::span<const float> samples, int channels, int sample_rate);

}  // namespace nr

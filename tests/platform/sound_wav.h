// Builds RIFF WAV clips in memory for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wav {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// One chunk with its id, size and the pad byte an odd size needs.
inline Bytes Chunk(const std::string& id, const Bytes& body) {
  Bytes b(id.begin(), id.end());
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) b.push_back(0);
  return b;
}

inline Bytes Format(int channels, int rate, int bits, bool extensible) {
  Bytes f;
  Put16(f, extensible ? 0xFFFE : 1);
  Put16(f, uint32_t(channels));
  Put32(f, uint32_t(rate));
  Put32(f, uint32_t(rate * channels * bits / 8));
  Put16(f, uint32_t(channels * bits / 8));
  Put16(f, uint32_t(bits));
  if (extensible) {
    Put16(f, 22);
    Put16(f, uint32_t(bits));  // valid bits
    Put32(f, channels == 1 ? 4 : 3);
    const uint8_t pcm[16] = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    f.insert(f.end(), pcm, pcm + 16);
  }
  return Chunk("fmt ", f);
}

// Samples are given in the clip's own range (8-bit unsigned 0..255, others signed).
inline Bytes Data(int bits, const std::vector<int32_t>& samples) {
  Bytes d;
  for (int32_t s : samples) {
    for (int k = 0; k < bits / 8; ++k) d.push_back(uint8_t(uint32_t(s) >> (8 * k)));
  }
  return Chunk("data", d);
}

inline Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b = {'R', 'I', 'F', 'F'};
  Put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The common case: a plain 16-bit clip from interleaved samples.
inline Bytes Clip16(int channels, int rate, const std::vector<int32_t>& samples) {
  return Riff({Format(channels, rate, 16, false), Data(16, samples)});
}

}  // namespace wav

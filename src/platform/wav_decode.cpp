#include "platform/wav_decode.h"

#include <algorithm>
#include <cstring>

namespace audio {

namespace {

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

bool DecodeWav(const uint8_t* data, size_t size, Pcm& out) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  // The RIFF header says how long the clip is; never read past what we were given.
  const uint64_t end = std::min<uint64_t>(size, 8 + uint64_t(Le32(data + 4)));

  bool haveFormat = false;
  int channels = 0, rate = 0, bits = 0;
  const uint8_t* body = nullptr;
  uint64_t bodyBytes = 0;
  bool haveData = false;

  // Walk every chunk: the format may come after the data, and unknown chunks are skipped.
  for (uint64_t pos = 12; pos + 8 <= end;) {
    const uint8_t* chunk = data + pos;
    const uint64_t chunkSize = Le32(chunk + 4);
    const uint64_t start = pos + 8;
    const uint64_t available = end - start;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      if (chunkSize < 16 || chunkSize > available) return false;
      const uint8_t* f = data + start;
      const uint16_t tag = Le16(f);
      if (tag == 0xFFFE) {
        if (chunkSize < 40 || Le16(f + 16) < 22 || std::memcmp(f + 24, kPcmSubFormat, 16) != 0) return false;
      } else if (tag != 1) {
        return false;
      }
      channels = Le16(f + 2);
      rate = int(std::min<uint32_t>(Le32(f + 4), 1u << 30));
      bits = Le16(f + 14);  // the container size; valid bits of an extensible header are ignored
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      body = data + start;
      bodyBytes = std::min(chunkSize, available);  // a cut clip keeps what is there
      haveData = true;
    }
    pos = start + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  if (!haveFormat || !haveData) return false;
  if (channels != 1 && channels != 2) return false;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (rate < 1000 || rate > 192000) return false;

  const size_t bytesPerSample = size_t(bits / 8);
  const size_t frameBytes = bytesPerSample * size_t(channels);
  const size_t frames = size_t(bodyBytes / frameBytes);  // whole frames only
  if (frames == 0) return false;

  out.rate = rate;
  out.channels = channels;
  out.samples.resize(frames * size_t(channels));
  const uint8_t* p = body;
  for (int16_t& s : out.samples) {
    switch (bits) {
      case 8: s = int16_t((int(p[0]) - 128) * 256); break;  // 8-bit is unsigned, 128 is silence
      case 16: s = int16_t(Le16(p)); break;
      case 24: s = int16_t(Le16(p + 1)); break;  // keep the top 16 bits
      default: s = int16_t(Le16(p + 2)); break;
    }
    p += bytesPerSample;
  }
  return true;
}

}  // namespace audio

/*
 * Looks up pictures and sounds in a pack linked into the executable and returns views into it,
 * without copying. Both public calls go through one binary search, which differs only in the kind
 * it is given. An absent entry or a pack that fails a bounds check gives an empty blob.
 */
#include "core/assets.h"

#include <cstring>

#include "platform/platform.h"

extern "C" const uint8_t quorvel_pak_begin[];
extern "C" const uint8_t quorvel_pak_end[];

namespace {

// Copying through memcpy allows any alignment; the bytes are taken in the machine's own order.
uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint64_t Read64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

AssetBlob Find(uint32_t kind, int number) {
  const size_t total = size_t(quorvel_pak_end - quorvel_pak_begin);
  // The pack is part of the executable: what is loaded from it needs no copy.
  static const bool declared = (DeclareProgramBytes(quorvel_pak_begin, total), true);
  (void)declared;
  if (total < 8 || std::memcmp(quorvel_pak_begin, "QVPK", 4) != 0) return {};
  const uint32_t count = Read32(quorvel_pak_begin + 4);
  // Widened to 64 bits, since count * 24 could wrap in 32 and pass the check.
  if (8 + uint64_t(count) * 24 > total) return {};
  // Entries are sorted by kind, then number.
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    const uint8_t* e = quorvel_pak_begin + 8 + size_t(mid) * 24;
    // Kind in the high half makes one comparison follow the sort order: kind 2, number 5 becomes
    // 0x200000005.
    uint64_t key = (uint64_t(Read32(e)) << 32) | Read32(e + 4);
    uint64_t want = (uint64_t(kind) << 32) | uint32_t(number);
    if (key < want) {
      lo = mid + 1;
    } else if (key > want) {
      hi = mid;
    } else {
      uint64_t off = Read64(e + 8), size = Read64(e + 16);
      // Testing off first keeps total - off from wrapping below zero.
      if (off > total || size > total - off) return {};
      return {quorvel_pak_begin + off, size_t(size)};
    }
  }
  return {};
}

}  // namespace

AssetBlob EmbeddedPicture(int sprite) { return Find(1, sprite); }
AssetBlob EmbeddedSound(int sound) { return Find(2, sound); }

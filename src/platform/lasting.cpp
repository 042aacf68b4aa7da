/*
 * Tells whether a run of bytes lies wholly inside memory declared to outlive its users, which lets
 * OpenStream read it in place instead of copying it.
 */
#include "platform/lasting.h"

#include <vector>

#include "platform/platform.h"

namespace gfx {

namespace {

struct Range {
  const uint8_t* begin;
  size_t size;
  bool Holds(const uint8_t* p, size_t n) const {
    const auto b = reinterpret_cast<uintptr_t>(begin), q = reinterpret_cast<uintptr_t>(p);
    // Subtracting avoids a sum that could wrap: with size 100 and p 90 bytes in, n = 10 fits and n
    // = 11 does not.
    return q >= b && q - b <= size && n <= size - (q - b);
  }
};

Range program{nullptr, 0};
std::vector<Range> declared;

}  // namespace

bool IsProgramBytes(const uint8_t* p, size_t n) { return program.size > 0 && program.Holds(p, n); }

bool IsLasting(const uint8_t* p, size_t n) {
  if (IsProgramBytes(p, n)) return true;
  for (const Range& r : declared) {
    if (r.Holds(p, n)) return true;
  }
  return false;
}

void DeclareLasting(const uint8_t* begin, size_t size) {
  if (begin != nullptr && size > 0) declared.push_back({begin, size});
}

void ForgetDeclaredLasting() { declared.clear(); }

}  // namespace gfx

void DeclareProgramBytes(const uint8_t* begin, size_t size) {
  if (begin != nullptr && size > 0) gfx::program = {begin, size};
}

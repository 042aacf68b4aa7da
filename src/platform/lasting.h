// Bytes that outlive every sprite and sound loaded from them: the program's own (declared
// by the game) and any a test or tool declares. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// p[0, n) lies wholly inside lasting bytes.
bool IsLasting(const uint8_t* p, size_t n);
// ... inside the program's own bytes, whose pages may be dropped and read again.
bool IsProgramBytes(const uint8_t* p, size_t n);
// Bytes that outlive every object made from them but are not the program's (a test's).
void DeclareLasting(const uint8_t* begin, size_t size);
void ForgetDeclaredLasting();  // every range but the program's

}  // namespace gfx

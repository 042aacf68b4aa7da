// Random generator control and text encoding for the rest of the platform layer.
#pragma once

#include <cstdint>
#include <string>

// Seeds the generator behind RandomBetween and ShuffleArray (tests use fixed seeds).
void PlatformSeedRandom(uint64_t seed);

// UTF-16 as UTF-8 bytes; a lone surrogate, which has no UTF-8 form, becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);

// Random generator control for the rest of the platform layer.
#pragma once

#include <cstdint>

// Seeds the generator behind RandomBetween and ShuffleArray (tests use fixed seeds).
void PlatformSeedRandom(uint64_t seed);

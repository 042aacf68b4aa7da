// The pictures and sounds embedded in the executable, found by number.
#pragma once

#include <cstddef>
#include <cstdint>

struct AssetBlob {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

AssetBlob EmbeddedPicture(int sprite);
AssetBlob EmbeddedSound(int sound);

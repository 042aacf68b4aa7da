/*
 * Looks sprites up by binary search, which works only while the entries stay in ascending number
 * order.
 */
#include "shell/catalogue.h"

#include <algorithm>

namespace {
// Filled from the sprite list; empty until then.
const SpriteSpec kNone[1] = {{0, "", 0, 0, false, 0, 0, false, 0, 0, 0, 0}};
}  // namespace

std::span<const SpriteSpec> SpriteCatalogue() { return std::span<const SpriteSpec>(kNone, 0); }

const SpriteSpec* FindSprite(int number) {
  auto all = SpriteCatalogue();
  auto it = std::lower_bound(all.begin(), all.end(), number,
                             [](const SpriteSpec& s, int n) { return s.number < n; });
  // For an absent number the search stops at the next higher entry or the end, so both are ruled
  // out.
  return it != all.end() && it->number == number ? &*it : nullptr;
}

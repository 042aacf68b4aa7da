#pragma once

// Sprite numbers: each constant is the first number of its family.
constexpr int SPR_PLAYER_RUN_LEFT_FIRST = 1;

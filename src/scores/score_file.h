// Integrity constants of the score file, shared by writer and reader. Each is a positive
// integer below 100; together they keep the check value inside 32 bits for every table the
// game can hold.
#pragma once

#include <cstdint>

// [field 1..4][row 1..10]; index 0 unused.
inline constexpr int64_t SCORE_FIELD_FACTOR[5][11] = {
    {},
    {0, 17, 23, 31, 41, 47, 53, 59, 67, 71, 79},
    {0, 83, 19, 29, 37, 43, 61, 73, 89, 13, 11},
    {0, 97, 7, 14, 26, 38, 44, 52, 58, 64, 86},
    {0, 9, 21, 33, 27, 39, 51, 63, 15, 45, 57},
};
inline constexpr int64_t SCORE_FIELD_OFFSET[5][11] = {
    {},
    {0, 42, 17, 93, 5, 66, 28, 71, 39, 84, 12},
    {0, 58, 91, 3, 47, 22, 76, 35, 60, 9, 88},
    {0, 14, 63, 80, 31, 54, 2, 97, 45, 26, 70},
    {0, 77, 8, 51, 36, 95, 19, 62, 43, 11, 29},
};
inline constexpr int32_t SCORE_CHECK_FACTOR = 7;
inline constexpr int32_t SCORE_CHECK_OFFSET = 41;
inline constexpr int32_t SCORE_CHECK_SCALE = 3;

// The check value written for check sum `sum`.
int32_t ScoreCheckValue(int32_t sum);

/*
 * Builds a table of sprite descriptions at compile time and answers lookups by number from it.
 * Compact rows, each covering a run of numbers, are expanded into one entry per number. The list
 * of load steps is then played over those entries to record in which group a sprite is made and in
 * which it gets its display size. Static assertions check the total and the ascending order that
 * the binary search needs. The tables are constants, so the spans and pointers handed out stay
 * valid for the whole run.
 */
#include "core/catalogue.h"

#include <algorithm>
#include <array>

namespace {

// The four modes are sums of two values: 4 brings the collision mask and 8 replaces black keying
// with alpha blending, which makes MB 8 + 4 = 12.
constexpr int M0 = 0;   // black-keyed
constexpr int MK = 4;   // black-keyed with a collision mask
constexpr int MA = 8;   // alpha-blended
constexpr int MB = 12;  // alpha-blended with a collision mask
// Negative, so it cannot be mistaken for one of the four real modes. Build stores it as it stands,
// so the entries 2010 to 2019 carry -1 and whoever reads their mode has to expect it.
constexpr int SOURCE_MODE = -1;

// A run of numbers that share one description. For a copied run, frame k copies
// copyOf + k.
struct Row {
  // Both ends belong to the run, so a single sprite has first equal to last.
  int first, last;
  // Shared by the whole run and not unique between rows: 319 has another stored size than 320 to
  // 329, so it needs a row of its own under the same name. Look sprites up by number, not by name.
  const char* name;
  // Stored size of the picture. Copied rows leave both at 0, because their size comes from the
  // source.
  int w, h;
  bool rgb;
  int mode;
  // 0 means that the row is no copy. That is free to use as a marker because the numbers start at
  // 1.
  int copyOf;
  bool painted;
  // 0 means that the row has a picture of its own. Unlike copyOf, this number does not advance
  // along a run: Build hands the same value to every frame.
  int pictureOf;
  // Display size, 0 by 0 where the stored size is kept. The rows that give one are the same
  // numbers that a kSize or kMakeSized step covers, so a size added here needs such a step as
  // well.
  int sw, sh;
};

// The ordinary case, a sprite with its own picture. The builders exist so that a row names only
// what applies to it; copyOf, painted and pictureOf are filled in here as "none", and no builder
// sets more than one of them.
constexpr Row Pic(int first, int last, const char* name, int w, int h, int mode, int sw = 0, int sh = 0) {
  return {first, last, name, w, h, false, mode, 0, false, 0, sw, sh};
}
// Differs from Pic in the rgb flag alone.
constexpr Row Rgb(int first, int last, const char* name, int w, int h, int mode, int sw = 0, int sh = 0) {
  return {first, last, name, w, h, true, mode, 0, false, 0, sw, sh};
}
// Takes one number instead of a run, since pictureOf names a single picture. The mode and display
// size are its own: 877 uses the picture of 802, but black-keyed and at 110 by 110, where 802 is
// alpha-blended at 80 by 78.
constexpr Row Shared(int number, const char* name, int w, int h, int mode, int pictureOf, int sw = 0,
                     int sh = 0) {
  return {number, number, name, w, h, false, mode, 0, false, pictureOf, sw, sh};
}
// The source is the number that the first frame copies; later frames follow it one by one. The
// mode is stated anew, so a copy may differ from its source in mode as well as in display size.
constexpr Row Copy(int first, int last, const char* name, int source, int mode, int sw = 0, int sh = 0) {
  return {first, last, name, 0, 0, false, mode, source, false, 0, sw, sh};
}
// Sprites with no stored picture, drawn from the bit patterns in kGlyphs. Each number in such a
// row needs an entry there with the same width and height.
constexpr Row Painted(int first, int last, const char* name, int w, int h, int sw = 0, int sh = 0) {
  return {first, last, name, w, h, false, M0, 0, true, 0, sw, sh};
}

// In ascending number order.
constexpr Row kRows[] = {
    // Player and guards.
    Pic(1, 31, "SPR_PLAYER_RUN_LEFT_FIRST", 335, 456, MK, 170, 240),
    Pic(32, 62, "SPR_PLAYER_RUN_RIGHT_FIRST", 335, 456, MK, 170, 240),
    Pic(63, 72, "SPR_PLAYER_KNEEL_LEFT_FIRST", 200, 451, MK, 112, 238),
    Pic(73, 82, "SPR_PLAYER_KNEEL_RIGHT_FIRST", 200, 451, MK, 112, 238),
    Pic(83, 92, "SPR_PLAYER_PUNCH_LEFT_FIRST", 324, 433, MK, 170, 240),
    Pic(93, 102, "SPR_PLAYER_PUNCH_RIGHT_FIRST", 324, 433, MK, 170, 240),
    Pic(103, 112, "SPR_PLAYER_LOW_PUNCH_LEFT_FIRST", 332, 299, MK, 175, 165),
    Pic(113, 122, "SPR_PLAYER_LOW_PUNCH_RIGHT_FIRST", 332, 299, MK, 175, 165),
    Pic(123, 132, "SPR_PLAYER_KICK_LEFT_FIRST", 367, 436, MK, 192, 241),
    Pic(133, 142, "SPR_PLAYER_KICK_RIGHT_FIRST", 367, 436, MK, 192, 241),
    Pic(143, 152, "SPR_PLAYER_THROW_LEFT_FIRST", 207, 457, MK, 108, 252),
    Pic(153, 162, "SPR_PLAYER_THROW_RIGHT_FIRST", 207, 457, MK, 108, 252),
    Pic(163, 172, "SPR_PLAYER_JUMP_LEFT_FIRST", 270, 429, MK, 142, 237),
    Pic(173, 182, "SPR_PLAYER_JUMP_RIGHT_FIRST", 270, 429, MK, 142, 237),
    Pic(183, 207, "SPR_GUARD_BLUE_WALK_LEFT_FIRST", 294, 420, MK, 175, 250),
    Pic(208, 232, "SPR_GUARD_BLUE_WALK_RIGHT_FIRST", 294, 420, MK, 175, 250),
    Pic(243, 252, "SPR_PLAYER_DIE_LEFT_FIRST", 379, 434, MK, 198, 236),
    Pic(253, 262, "SPR_PLAYER_DIE_RIGHT_FIRST", 379, 434, MK, 198, 236),
    Pic(263, 272, "SPR_GUARD_BLUE_THROW_LEFT_FIRST", 268, 433, MK, 160, 258),
    Pic(273, 282, "SPR_GUARD_BLUE_THROW_RIGHT_FIRST", 268, 433, MK, 160, 258),
    Pic(283, 300, "SPR_GUARD_BLUE_KICK_LEFT_FIRST", 263, 428, MK, 157, 255),
    Pic(301, 318, "SPR_GUARD_BLUE_KICK_RIGHT_FIRST", 263, 428, MK, 157, 255),
    Pic(319, 319, "SPR_GUARD_BLUE_FALL_LEFT_FIRST", 263, 428, MK, 184, 243),
    Pic(320, 329, "SPR_GUARD_BLUE_FALL_LEFT_FIRST", 353, 442, MK, 184, 243),
    Pic(330, 340, "SPR_GUARD_BLUE_FALL_RIGHT_FIRST", 353, 442, MK, 184, 243),
    Pic(341, 365, "SPR_GUARD_RED_WALK_LEFT_FIRST", 294, 420, MK, 175, 250),
    Pic(366, 390, "SPR_GUARD_RED_WALK_RIGHT_FIRST", 294, 420, MK, 175, 250),
    Pic(391, 400, "SPR_GUARD_RED_THROW_LEFT_FIRST", 268, 433, MK, 160, 258),
    Pic(401, 410, "SPR_GUARD_RED_THROW_RIGHT_FIRST", 268, 433, MK, 160, 258),
    Pic(411, 428, "SPR_GUARD_RED_KICK_LEFT_FIRST", 263, 428, MK, 157, 255),
    Pic(429, 446, "SPR_GUARD_RED_KICK_RIGHT_FIRST", 263, 428, MK, 157, 255),
    Pic(447, 447, "SPR_GUARD_RED_FALL_LEFT_FIRST", 263, 428, MK, 184, 243),
    Pic(448, 457, "SPR_GUARD_RED_FALL_LEFT_FIRST", 353, 442, MK, 184, 243),
    Pic(458, 468, "SPR_GUARD_RED_FALL_RIGHT_FIRST", 353, 442, MK, 184, 243),

    // Pop-ups, labels, panel pieces, creatures and room fixtures.
    Pic(500, 500, "SPR_POPUP_HALO", 196, 196, MA),
    Pic(501, 501, "SPR_STASH_ICON", 120, 120, MA),
    Copy(502, 502, "SPR_STASH_MARK", 501, MA, 35, 35),
    Pic(590, 590, "SPR_HUD_PANEL", 1024, 160, M0),
    Pic(601, 603, "SPR_CLOUD_DAY_FIRST", 400, 200, MA, 200, 100),
    Pic(606, 608, "SPR_CLOUD_NIGHT_FIRST", 400, 200, MA, 200, 100),
    Pic(705, 705, "SPR_HEART", 47, 42, MA),
    Pic(751, 755, "SPR_BAT_FIRST", 116, 71, MK, 60, 35),
    Pic(756, 761, "SPR_BUTTERFLY_RED_FIRST", 50, 50, MA),
    Pic(762, 767, "SPR_BUTTERFLY_BLUE_FIRST", 50, 50, MA),
    Pic(768, 773, "SPR_BUTTERFLY_CYAN_FIRST", 50, 50, MA),
    Pic(774, 779, "SPR_BUTTERFLY_YELLOW_FIRST", 50, 50, MA),
    Pic(800, 800, "SPR_KNIFE", 88, 27, M0),
    Pic(801, 801, "SPR_SHURIKEN_FLYING", 56, 56, MA),
    Pic(802, 802, "SPR_SHURIKEN_HUD", 142, 138, MA, 80, 78),
    Rgb(851, 855, "SPR_ENEMY_BAR_FIRST", 82, 8, M0),
    Pic(860, 860, "SPR_LABEL_ENEMY", 105, 16, M0),
    Pic(861, 861, "SPR_LABEL_POINTS", 105, 18, M0),
    Pic(862, 862, "SPR_LABEL_SEARCH", 117, 16, M0),
    Pic(863, 863, "SPR_LABEL_TIME", 69, 16, M0),
    Pic(864, 864, "SPR_HUD_SUN", 32, 32, MA),
    Pic(865, 865, "SPR_HUD_MOON", 24, 32, MA),
    Pic(866, 866, "SPR_DOOR_OPEN_ICON", 90, 90, M0),
    Pic(867, 867, "SPR_SOUND_OFF", 52, 40, MA, 35, 27),
    Pic(868, 868, "SPR_LABEL_SCORE", 97, 14, M0),
    Pic(869, 869, "SPR_MEDKIT_ICON", 126, 88, MA),
    Copy(870, 870, "SPR_MEDKIT_MARK", 869, MA, 49, 34),
    Pic(872, 872, "SPR_PROMPT_ENTER_OR_LEAVE", 100, 60, M0),
    Pic(873, 873, "SPR_LABEL_ENERGY", 117, 16, M0),
    Pic(874, 874, "SPR_FLOPPY_ICON", 48, 48, MA),
    Copy(875, 875, "SPR_FLOPPY_MARK", 874, MA),
    Pic(876, 876, "SPR_LABEL_FLOPPY", 121, 16, M0),
    Shared(877, "SPR_SHURIKEN_ICON", 142, 138, M0, 802, 110, 110),
    Pic(878, 878, "SPR_SHURIKEN_MARK", 42, 42, MA),
    Shared(879, "SPR_FLOPPY_TALLY", 48, 48, MA, 874),
    Pic(880, 880, "SPR_LABEL_SHURIKEN", 142, 16, M0),
    Pic(885, 885, "SPR_DOOR_LOCKED_ICON", 92, 92, MA),
    Pic(886, 886, "SPR_LABEL_NEED_FLOPPY", 213, 18, M0),
    Pic(887, 887, "SPR_LAMP_GREEN", 40, 20, MA),
    Pic(888, 888, "SPR_LAMP_RED", 40, 20, MA),
    Pic(889, 889, "SPR_LABEL_NEED_POINTS", 197, 18, M0),
    Pic(890, 890, "SPR_LABEL_NOTHING", 125, 18, M0),
    Pic(891, 891, "SPR_FLOPPY_LOCKED_ICON", 48, 48, MA),
    Pic(892, 892, "SPR_STASH_EMPTY_ICON", 204, 204, MA, 110, 110),
    Pic(894, 894, "SPR_VASE", 36, 64, MA),
    Pic(896, 897, "SPR_SCORPION_FIRST", 52, 72, MB),
    Pic(898, 898, "SPR_TURBO_ATOM", 90, 90, MA, 84, 84),
    Pic(899, 899, "SPR_TURBO_BOLT", 106, 112, MA, 50, 53),
    Pic(901, 901, "SPR_SEARCH_HINT", 90, 88, M0),
    Pic(903, 903, "SPR_LABEL_ENTER", 97, 16, M0),
    Pic(909, 909, "SPR_SPECIAL_BONUS_ICON", 130, 130, MA),
    Pic(910, 910, "SPR_LABEL_SPECIAL_BONUS", 238, 18, M0),
    Pic(911, 911, "SPR_ARROW_DOWN", 21, 46, MA),
    Pic(912, 912, "SPR_ARROW_UP", 21, 46, MA),
    Pic(913, 913, "SPR_LABEL_NEED_KEY", 152, 18, M0),
    Pic(914, 914, "SPR_ORB_KEY", 94, 62, MA),
    Pic(915, 918, "SPR_ORB_FIRST", 94, 62, MA),
    Pic(919, 919, "SPR_ITEM_MARK", 83, 89, MA, 55, 59),
    // As designed: 920, 931 and 969 keep their sources' stored sizes, which differ from the
    // sizes 919, 930 and 968 are shown at.
    Copy(920, 920, "SPR_ITEM_ICON", 919, MA),
    Pic(921, 921, "SPR_LABEL_ITEM", 69, 16, M0),
    Pic(922, 922, "SPR_KEY_ICON", 60, 54, MA),
    Pic(923, 923, "SPR_LABEL_KEY", 59, 18, M0),
    Copy(924, 924, "SPR_SPECIAL_BONUS_MARK", 909, MA, 44, 44),
    Pic(925, 927, "SPR_SPIDER_FIRST", 72, 52, MA, 60, 43),
    Copy(928, 928, "SPR_KEY_TALLY", 922, MA, 22, 20),
    Pic(929, 929, "SPR_SKULL", 60, 50, MA, 61, 61),
    Pic(930, 930, "SPR_SHIELD_MARK", 200, 220, MA, 47, 52),
    Copy(931, 931, "SPR_SHIELD_ICON", 930, MA),
    Pic(932, 932, "SPR_LABEL_SHIELD", 105, 16, M0),
    Pic(933, 940, "SPR_DOG_DAY_RIGHT_FIRST", 200, 100, MA),
    Pic(941, 948, "SPR_DOG_DAY_LEFT_FIRST", 200, 100, MA),
    Pic(949, 949, "SPR_FENCE_DAY", 1024, 174, MA),
    Pic(950, 950, "SPR_FENCE_NIGHT", 1024, 174, MA),
    Pic(951, 958, "SPR_DOG_NIGHT_RIGHT_FIRST", 200, 100, MA),
    Pic(959, 966, "SPR_DOG_NIGHT_LEFT_FIRST", 200, 100, MA),
    Pic(967, 967, "SPR_MINUS_TOKEN", 58, 58, MB, 37, 37),
    Pic(968, 968, "SPR_PLUS_TOKEN", 58, 58, MB, 37, 37),
    Copy(969, 969, "SPR_SLIDING_TOKEN", 968, MA),
    Pic(970, 973, "SPR_HELI_RIGHT_FIRST", 670, 205, MA),
    Rgb(974, 974, "SPR_ENERGY_SEGMENT", 3, 31, M0),
    Rgb(975, 975, "SPR_ENERGY_SEGMENT_SHIELD", 3, 31, M0),
    Copy(976, 976, "SPR_KEY_MARK", 922, MA, 44, 40),
    Pic(977, 978, "SPR_LEAF_FIRST", 70, 65, MA, 30, 28),
    Pic(979, 979, "SPR_FAN_A", 75, 58, MA),
    Copy(980, 980, "SPR_FAN_B", 979, MA),
    Pic(981, 986, "SPR_ROBOT_ARMS_FIRST", 410, 230, MA),
    Pic(987, 990, "SPR_HELI_LEFT_FIRST", 670, 205, MA),
    Pic(991, 991, "SPR_LABEL_ACTIVATE", 145, 16, M0),
    Pic(992, 992, "SPR_TERMINAL_ON_ICON", 110, 110, MA),
    Pic(993, 993, "SPR_TERMINAL_OFF_ICON", 110, 110, MA),
    Pic(994, 994, "SPR_LABEL_NEED_ACTIVATED_TERMINAL", 417, 16, M0),
    Pic(996, 996, "SPR_PLASMA_EMPTY_ICON", 50, 50, MA),
    Pic(997, 997, "SPR_PLASMA_ICON", 50, 50, MA),
    Pic(998, 998, "SPR_LABEL_PLASMA", 125, 16, M0),
    Pic(999, 999, "SPR_LABEL_NEED_PLASMA", 218, 18, M0),
    Copy(1000, 1000, "SPR_PLASMA_MARK", 997, MA, 49, 49),

    // Room backgrounds.
    Pic(1001, 1215, "SPR_BACKGROUND_FIRST", 1024, 608, M0),

    // Digits, signs and letters.
    Painted(2000, 2009, "SPR_DIGIT_FIRST", 6, 11),
    Copy(2010, 2019, "SPR_DIGIT_BIG_FIRST", 2000, SOURCE_MODE, 28, 29),
    Painted(2020, 2020, "SPR_PLUS_SIGN", 6, 8, 28, 29),
    Painted(2021, 2021, "SPR_MINUS_SIGN", 6, 8, 28, 29),
    Pic(3000, 3025, "SPR_LETTER_FIRST", 7, 10, M0),
    Rgb(3026, 3026, "SPR_UNDERSCORE", 9, 2, M0),

    // Title-screen lines: each as wide as its lettering needs.
    Pic(4001, 4001, "SPR_TITLE_MESSAGE_FIRST", 480, 19, M0),
    Pic(4002, 4002, "SPR_TITLE_MESSAGE_FIRST", 525, 19, M0),
    Pic(4003, 4003, "SPR_TITLE_MESSAGE_FIRST", 794, 19, M0),
    Pic(4004, 4004, "SPR_TITLE_MESSAGE_FIRST", 420, 19, M0),
    Pic(4005, 4005, "SPR_TITLE_MESSAGE_FIRST", 420, 16, M0),
    Pic(4006, 4006, "SPR_TITLE_MESSAGE_FIRST", 345, 19, M0),
    Pic(4007, 4007, "SPR_TITLE_MESSAGE_FIRST", 405, 19, M0),
    Pic(4008, 4008, "SPR_TITLE_MESSAGE_FIRST", 420, 19, M0),
    Pic(4009, 4009, "SPR_TITLE_MESSAGE_FIRST", 525, 19, M0),
    Pic(4010, 4010, "SPR_TITLE_MESSAGE_FIRST", 705, 19, M0),
    Pic(4011, 4011, "SPR_TITLE_MESSAGE_FIRST", 690, 19, M0),
    Pic(4012, 4012, "SPR_TITLE_MESSAGE_FIRST", 720, 19, M0),
    Pic(4013, 4013, "SPR_TITLE_MESSAGE_FIRST", 615, 19, M0),
    Pic(4014, 4014, "SPR_TITLE_MESSAGE_FIRST", 690, 19, M0),
    Pic(4015, 4015, "SPR_TITLE_MESSAGE_FIRST", 660, 16, M0),
    Pic(4016, 4016, "SPR_TITLE_MESSAGE_FIRST", 750, 19, M0),
    Pic(4017, 4017, "SPR_TITLE_MESSAGE_FIRST", 675, 19, M0),
    Pic(4018, 4018, "SPR_TITLE_MESSAGE_FIRST", 735, 19, M0),
    Pic(4019, 4019, "SPR_TITLE_MESSAGE_FIRST", 555, 19, M0),
    Pic(4020, 4020, "SPR_TITLE_MESSAGE_FIRST", 690, 19, M0),
    Pic(4021, 4021, "SPR_TITLE_MESSAGE_FIRST", 750, 19, M0),
    Pic(4022, 4022, "SPR_TITLE_MESSAGE_FIRST", 735, 19, M0),
    Pic(4023, 4023, "SPR_TITLE_MESSAGE_FIRST", 794, 19, M0),
    Pic(4024, 4024, "SPR_TITLE_MESSAGE_FIRST", 345, 19, M0),
    Pic(4025, 4025, "SPR_TITLE_MESSAGE_FIRST", 420, 19, M0),
    Pic(4026, 4026, "SPR_TITLE_MESSAGE_FIRST", 360, 19, M0),
    Pic(4027, 4027, "SPR_TITLE_MESSAGE_FIRST", 660, 19, M0),
    Pic(4028, 4028, "SPR_TITLE_MESSAGE_FIRST", 690, 19, M0),
    Pic(4029, 4029, "SPR_TITLE_MESSAGE_FIRST", 690, 19, M0),
    Pic(4030, 4030, "SPR_TITLE_MESSAGE_FIRST", 390, 19, M0),
    Pic(4031, 4031, "SPR_TITLE_MESSAGE_FIRST", 555, 19, M0),
    Pic(4032, 4032, "SPR_TITLE_MESSAGE_FIRST", 495, 19, M0),
    Pic(4033, 4033, "SPR_TITLE_MESSAGE_FIRST", 435, 19, M0),
    Pic(4034, 4034, "SPR_TITLE_MESSAGE_FIRST", 231, 19, M0),
    Pic(4035, 4035, "SPR_TITLE_MESSAGE_FIRST", 360, 19, M0),
    Pic(4036, 4036, "SPR_TITLE_MESSAGE_FIRST", 231, 19, M0),
    Pic(4037, 4037, "SPR_TITLE_MESSAGE_FIRST", 330, 19, M0),
    Pic(4038, 4038, "SPR_TITLE_MESSAGE_FIRST", 585, 19, M0),
    Pic(4039, 4039, "SPR_TITLE_MESSAGE_FIRST", 231, 16, M0),
    Pic(4040, 4040, "SPR_TITLE_MESSAGE_FIRST", 480, 16, M0),
    Pic(4041, 4041, "SPR_TITLE_MESSAGE_FIRST", 231, 16, M0),

    // Boards and screen pictures.
    Pic(4500, 4500, "SPR_PROMPT_START_GAME", 546, 14, M0),
    Pic(4501, 4501, "SPR_START_BANNER", 406, 282, M0),
    Pic(4502, 4502, "SPR_HOUSE_SILHOUETTE", 480, 230, MA),
    Rgb(4503, 4503, "SPR_GAME_OVER_BANNER", 888, 408, MA, 599, 275),
    Pic(4504, 4504, "SPR_DARK_SHEET", 1024, 608, M0),
    Pic(4505, 4505, "SPR_LABEL_YOUR_SCORE", 185, 16, M0),
    Pic(4506, 4506, "SPR_PROMPT_ENTER_INITIALS", 311, 18, M0),
    Pic(4507, 4507, "SPR_PROMPT_BACK_TO_MENU", 358, 18, M0),
    Pic(4508, 4508, "SPR_TABLE_HEADING", 322, 18, M0),
    Pic(4509, 4509, "SPR_LABEL_PAUSE", 100, 16, M0),
    Pic(4510, 4510, "SPR_TITLE_PICTURE", 1024, 768, M0),
    Pic(4511, 4511, "SPR_GAME_OVER_BACKDROP", 1024, 768, M0),
    Pic(4512, 4512, "SPR_CONGRATULATIONS_BANNER", 806, 128, M0),

    // The small running figure of the game-over screen.
    // As designed: 124 by 169, although the sources 1-31 are later set to 170 by 240.
    Copy(6001, 6031, "SPR_GAME_OVER_FIGURE_FIRST", 1, MK, 124, 169),
};

using A = LoadAction;

// The thirteen groups in the order the title set-up runs them.
constexpr LoadStep kSteps[] = {
    // 1: the player facing left, and the game-over figure copied from it.
    {1, A::kMake, 1, 31},
    {1, A::kMakeSized, 6001, 6031},
    // 2: the other player and guard frames.
    {2, A::kMake, 32, 232},
    {2, A::kMake, 243, 468},
    // 3: halo and stash.
    {3, A::kMake, 500, 501},
    {3, A::kMakeSized, 502, 502},
    // 4: bats.
    {4, A::kMake, 751, 755},
    {4, A::kSize, 751, 755},
    // 5: butterflies.
    {5, A::kMake, 756, 779},
    // 6: room backgrounds.
    {6, A::kMake, 1001, 1215},
    // 7: panel and clouds.
    {7, A::kMake, 590, 590},
    {7, A::kMake, 601, 603},
    {7, A::kMake, 606, 608},
    {7, A::kSize, 601, 601},
    {7, A::kSize, 606, 606},
    {7, A::kSize, 602, 602},
    {7, A::kSize, 607, 607},
    {7, A::kSize, 603, 603},
    {7, A::kSize, 608, 608},
    // 8: heart, knife and shurikens.
    {8, A::kMake, 705, 705},
    {8, A::kMake, 800, 802},
    {8, A::kSize, 802, 802},
    // 9: panel pieces and the first pop-ups.
    {9, A::kMake, 851, 855},
    {9, A::kMake, 974, 975},
    {9, A::kMake, 864, 865},
    {9, A::kMake, 860, 863},
    {9, A::kMake, 866, 866},
    {9, A::kMakeSized, 867, 867},
    {9, A::kMake, 868, 868},
    {9, A::kMake, 869, 869},
    {9, A::kMakeSized, 870, 870},
    {9, A::kMake, 872, 873},
    {9, A::kMake, 874, 875},
    // 10: the other pop-ups, labels, creatures and fixtures.
    {10, A::kMake, 876, 877},
    {10, A::kSize, 877, 877},
    {10, A::kMake, 878, 880},
    {10, A::kMake, 885, 891},
    {10, A::kMakeSized, 892, 892},
    {10, A::kMake, 894, 894},
    {10, A::kMake, 896, 897},
    {10, A::kMakeSized, 898, 899},
    {10, A::kMake, 901, 901},
    {10, A::kMake, 903, 903},
    {10, A::kMake, 909, 918},
    {10, A::kMake, 919, 920},
    {10, A::kSize, 919, 919},
    {10, A::kMake, 921, 921},
    {10, A::kMake, 922, 922},
    {10, A::kMakeSized, 976, 976},
    {10, A::kMake, 923, 923},
    {10, A::kMakeSized, 924, 924},
    {10, A::kMake, 925, 927},
    {10, A::kSize, 925, 927},
    {10, A::kMakeSized, 928, 928},
    {10, A::kMakeSized, 929, 929},
    {10, A::kMakeSized, 930, 930},
    {10, A::kMake, 931, 931},
    {10, A::kMake, 932, 932},
    {10, A::kMake, 933, 966},
    {10, A::kMake, 967, 969},
    {10, A::kSize, 967, 968},
    {10, A::kMake, 970, 973},
    {10, A::kMake, 977, 978},
    {10, A::kSize, 977, 978},
    {10, A::kMake, 979, 980},
    {10, A::kMake, 981, 994},
    {10, A::kMake, 996, 999},
    {10, A::kMakeSized, 1000, 1000},
    // 11: the large digits copied from the painted ones, then the sizes of digits and signs.
    {11, A::kMake, 2010, 2019},
    {11, A::kSize, 2010, 2021},
    // 12: the display sizes of the player and guard frames.
    {12, A::kSize, 1, 232},
    {12, A::kSize, 243, 468},
    // 13: title lines, boards and letters.
    {13, A::kMake, 4001, 4041},
    {13, A::kMake, 4500, 4502},
    {13, A::kMakeSized, 4503, 4503},
    {13, A::kMake, 4504, 4512},
    {13, A::kMake, 3000, 3026},
};

// Adds up the run lengths so that the array in Build can be sized before it is filled. The + 1
// counts the last number too: the row 1 to 31 gives 31 - 1 + 1 = 31.
constexpr int CountNumbers() {
  int n = 0;
  for (const Row& r : kRows) n += r.last - r.first + 1;
  return n;
}
constexpr int kCount = CountNumbers();
// Written out by hand as a check on the rows: a mistyped end of a run changes the sum and stops
// the build. Whoever adds or removes sprites on purpose has to change this number too.
static_assert(kCount == 981);

// Position of a number in the table, or -1 when it is not in use. The entries must already be in
// ascending order, or the search can miss a number that is there.
constexpr int IndexOf(const std::array<SpriteSpec, kCount>& all, int number) {
  int lo = 0, hi = kCount;
  // The answer stays within lo to hi, with hi itself left out of the comparisons. The loop ends at
  // the first entry whose number is not below the one wanted.
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (all[mid].number < number) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // Numbers have gaps, so the entry reached may be a larger one: 233 ends at position 232, which
  // holds 243, and gives -1. A number above the last entry leaves lo at kCount, and the first test
  // then prevents a read past the end.
  return lo < kCount && all[lo].number == number ? lo : -1;
}

// Works in two passes: the rows fill in the descriptions, then the load steps add their group
// numbers. The second pass searches the table by number, so it can only run once the first has
// finished.
constexpr std::array<SpriteSpec, kCount> Build() {
  std::array<SpriteSpec, kCount> all{};
  int i = 0;
  for (const Row& r : kRows) {
    for (int n = r.first; n <= r.last; ++n) {
      // The k-th frame of a copied run gets the k-th frame after the source: 2013 gets 2000 + 3 =
      // 2003, and 6031 gets 1 + 30 = 31. Without the test for 0, the second frame of an ordinary
      // run would seem to be a copy of sprite 1. The two zeros at the end are the groups, still to
      // be set.
      all[i++] = SpriteSpec{n,      r.name,    r.w,  r.h,  r.rgb, r.mode, r.copyOf ? r.copyOf + (n - r.first) : 0,
                            r.painted, r.pictureOf, r.sw, r.sh, 0,     0};
    }
  }
  // Takes the groups from the steps themselves, so they are not written a second time in the rows.
  // Painted sprites are in no make step and keep group 0; of these, 2020 and 2021 still get size
  // group 11, while 2000 to 2009 keep 0 for both.
  for (const LoadStep& s : kSteps) {
    for (int n = s.first; n <= s.last; ++n) {
      int k = IndexOf(all, n);
      if (k < 0) continue;  // caught by the tests: every step names numbers in use
      // A step that only sets a size must leave the making group alone. Sprite 1 is made in group
      // 1 and sized in group 12, and keeps both numbers.
      if (s.action != A::kSize) all[k].group = s.group;
      // kMakeSized passes this test and the one above, so 502 gets 3 as its group and its size
      // group. Should two steps of the same sort name one number, the later one would win.
      if (s.action != A::kMake) all[k].sizeGroup = s.group;
    }
  }
  return all;
}

// Requires each number to be strictly greater than the one before, which rejects overlapping rows
// and duplicates as well as rows out of order. Gaps are allowed, such as the one from 232 to 243.
constexpr bool Ascending(const std::array<SpriteSpec, kCount>& all) {
  for (int i = 1; i < kCount; ++i)
    if (all[i - 1].number >= all[i].number) return false;
  return true;
}

// Evaluated by the compiler, so there is no set-up at start and no order of initialisation to
// mind: other static objects may use the table from their own constructors.
constexpr std::array<SpriteSpec, kCount> kCatalogue = Build();
// Build has already searched the table by the time this is checked, but both happen during
// compilation, so a table in the wrong order never reaches a running program.
static_assert(Ascending(kCatalogue));

// One entry for each number of the Painted rows: the number, width and height, then one value per
// line of the height, 11 for the digits and 8 for the two signs. Number and size repeat what the
// rows say, so a change to one has to be made in the other.
constexpr GlyphSpec kGlyphs[] = {
    {2000, 6, 11, {0x3F, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x3F}},
    {2001, 6, 11, {0x3C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x3F}},
    {2002, 6, 11, {0x3F, 0x01, 0x01, 0x01, 0x01, 0x3F, 0x20, 0x20, 0x20, 0x20, 0x3F}},
    {2003, 6, 11, {0x3F, 0x01, 0x01, 0x01, 0x01, 0x3E, 0x01, 0x01, 0x01, 0x01, 0x3F}},
    {2004, 6, 11, {0x20, 0x21, 0x21, 0x21, 0x21, 0x21, 0x3F, 0x01, 0x01, 0x01, 0x01}},
    {2005, 6, 11, {0x1F, 0x10, 0x10, 0x10, 0x10, 0x1F, 0x01, 0x01, 0x01, 0x21, 0x1F}},
    {2006, 6, 11, {0x30, 0x20, 0x20, 0x20, 0x20, 0x20, 0x3F, 0x21, 0x21, 0x21, 0x3F}},
    {2007, 6, 11, {0x3F, 0x01, 0x01, 0x01, 0x01, 0x02, 0x0C, 0x08, 0x08, 0x08, 0x08}},
    {2008, 6, 11, {0x1E, 0x12, 0x12, 0x12, 0x12, 0x3F, 0x21, 0x21, 0x21, 0x21, 0x3F}},
    {2009, 6, 11, {0x3F, 0x21, 0x21, 0x21, 0x3F, 0x01, 0x01, 0x01, 0x01, 0x01, 0x03}},
    {2020, 6, 8, {0x08, 0x08, 0x3E, 0x08, 0x08, 0x00, 0x00, 0x00}},
    {2021, 6, 8, {0x00, 0x00, 0x3E, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

}  // namespace

// In ascending number order. Position and number are different things: the first entry is sprite
// 1, and past the gaps the two drift further apart.
std::span<const SpriteSpec> SpriteCatalogue() { return kCatalogue; }

// Gives nullptr for a number that is not in use, including 0, negative numbers and those in the
// gaps, so callers should test the result before reading from it.
const SpriteSpec* FindSprite(int number) {
  int k = IndexOf(kCatalogue, number);
  // Points into the constant table itself: the caller neither frees it nor needs to copy it.
  return k < 0 ? nullptr : &kCatalogue[size_t(k)];
}

// The steps must be run in this order, which is not number order. Copies come after their sources:
// 6001 to 6031 are made right after 1 to 31, and 976 only after 922. The large digits in group 11
// copy 2000 to 2009, which no step makes, so the painted digits have to exist before that group
// runs.
std::span<const LoadStep> SpriteLoadOrder() { return kSteps; }

// Covers the small digits and the two signs only; the large digits 2010 to 2019 are copies and
// have no pattern of their own.
std::span<const GlyphSpec> PaintedGlyphs() { return kGlyphs; }

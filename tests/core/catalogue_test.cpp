// The sprite catalogue as data: its counts, chosen rows, the names of sprites.h and the
// load order that the title set-up follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/catalogue.h"
#include "core/sprites.h"

namespace {

// Checks the catalogue's rows and its load order against each other and against fixed numbers.
// Rows come from SpriteCatalogue() in one pass or from FindSprite() by number, and this first test
// sorts each into one kind: painted, copied or loaded. The later tests pin chosen rows, the names
// that tie rows to constants, and the steps of SpriteLoadOrder(), whose group numbers must match
// the group and sizeGroup written in the rows. The tests share no state, so they can run in any
// order, but a row added to the catalogue has to be reflected in several of them.
TEST(Catalogue, CountsOfNumbersLoadsCopiesAndModes) {
  int loads = 0, copies = 0, painted = 0, rgb = 0;
  std::set<int> pictures;
  std::map<int, int> byMode;
  int previous = 0;
  for (const SpriteSpec& s : SpriteCatalogue()) {
    // The strict comparison rules out duplicates as well as disorder, and starting from 0 makes
    // the first number at least 1.
    EXPECT_GT(s.number, previous) << "numbers ascend";
    previous = s.number;
    // Each row lands in exactly one branch, so the three totals must add up to the whole
    // catalogue: 917 + 52 + 12 = 981.
    if (s.painted) {
      ++painted;
    } else if (s.copyOf != 0) {
      ++copies;
    } else {
      ++loads;
      ++byMode[s.mode];
      // A row that borrows its picture is counted under the owner's number. Rows 877 and 879
      // borrow from 802 and 874, so 917 loads need only 915 different pictures.
      pictures.insert(s.pictureOf != 0 ? s.pictureOf : s.number);
      if (s.rgb) ++rgb;
    }
  }
  EXPECT_EQ(SpriteCatalogue().size(), 981u);
  EXPECT_EQ(loads, 917);
  EXPECT_EQ(pictures.size(), 915u);
  EXPECT_EQ(copies, 52);
  EXPECT_EQ(painted, 12);
  EXPECT_EQ(rgb, 9);
  // Only loaded rows are counted here, so the four figures sum to 917. Comparing the whole map
  // also fails on a mode that is not listed, which separate checks per mode would let through.
  EXPECT_EQ(byMode, (std::map<int, int>{{0, 328}, {4, 463}, {8, 122}, {12, 4}}));
}

// The expected values of one catalogue row. A shown size of 0 by 0 stands for a row that no load
// step gives a display size.
struct RowCase {
  int number;
  int width, height;  // stored; 0 for copies
  int mode;
  int copyOf;
  int shownWidth, shownHeight;
};

TEST(Catalogue, RowsThatOthersDependOn) {
  const RowCase cases[] = {
      {1, 335, 456, 4, 0, 170, 240},      {182, 270, 429, 4, 0, 142, 237},
      {183, 294, 420, 4, 0, 175, 250},    {319, 263, 428, 4, 0, 184, 243},
      {320, 353, 442, 4, 0, 184, 243},    {447, 263, 428, 4, 0, 184, 243},
      {468, 353, 442, 4, 0, 184, 243},    {6001, 0, 0, 4, 1, 124, 169},
      {6031, 0, 0, 4, 31, 124, 169},      {502, 0, 0, 8, 501, 35, 35},
      {751, 116, 71, 4, 0, 60, 35},       {802, 142, 138, 8, 0, 80, 78},
      {875, 0, 0, 8, 874, 0, 0},          {877, 142, 138, 0, 0, 110, 110},
      {879, 48, 48, 8, 0, 0, 0},          {920, 0, 0, 8, 919, 0, 0},
      {929, 60, 50, 8, 0, 61, 61},        {931, 0, 0, 8, 930, 0, 0},
      {967, 58, 58, 12, 0, 37, 37},       {969, 0, 0, 8, 968, 0, 0},
      {980, 0, 0, 8, 979, 0, 0},          {1000, 0, 0, 8, 997, 49, 49},
      {1001, 1024, 608, 0, 0, 0, 0},      {1215, 1024, 608, 0, 0, 0, 0},
      {2000, 6, 11, 0, 0, 0, 0},          {2010, 0, 0, -1, 2000, 28, 29},
      {2019, 0, 0, -1, 2009, 28, 29},     {2020, 6, 8, 0, 0, 28, 29},
      {2021, 6, 8, 0, 0, 28, 29},         {3026, 9, 2, 0, 0, 0, 0},
      {4503, 888, 408, 8, 0, 599, 275},   {4510, 1024, 768, 0, 0, 0, 0},
  };
  // A missing row ends the test, because the pointer is read straight after. The field checks go
  // on after a failure, so one run reports every field that differs.
  for (const RowCase& c : cases) {
    const SpriteSpec* s = FindSprite(c.number);
    ASSERT_NE(s, nullptr) << c.number;
    EXPECT_EQ(s->width, c.width) << c.number;
    EXPECT_EQ(s->height, c.height) << c.number;
    EXPECT_EQ(s->mode, c.mode) << c.number;
    EXPECT_EQ(s->copyOf, c.copyOf) << c.number;
    EXPECT_EQ(s->shownWidth, c.shownWidth) << c.number;
    EXPECT_EQ(s->shownHeight, c.shownHeight) << c.number;
  }
  for (int unused : {0, 233, 242, 469, 499, 871, 895, 995, 1216, 2022, 3027, 4000, 4042, 4513, 6000, 6032})
    EXPECT_EQ(FindSprite(unused), nullptr) << unused;
}

// Here the flag is collected from every row, while the counting test looks at loaded rows only.
// Both find nine, so no copied or painted row carries it.
TEST(Catalogue, RgbPicturesAndSharedPictures) {
  std::set<int> rgb;
  for (const SpriteSpec& s : SpriteCatalogue())
    if (s.rgb) rgb.insert(s.number);
  EXPECT_EQ(rgb, (std::set<int>{851, 852, 853, 854, 855, 974, 975, 3026, 4503}));

  // Maps each borrowing number to the number whose picture it uses.
  std::map<int, int> shared;
  for (const SpriteSpec& s : SpriteCatalogue())
    if (s.pictureOf != 0) shared[s.number] = s.pictureOf;
  EXPECT_EQ(shared, (std::map<int, int>{{877, 802}, {879, 874}}));
  // A shared picture has one size, whoever loads it.
  for (auto [user, owner] : shared) {
    // Only what belongs to the picture itself has to agree. Mode and display size stay free for
    // each user: 802 and 877 are both stored as 142 by 138, yet 802 has mode 8 and shows at 80 by
    // 78, while 877 has mode 0 and shows at 110 by 110.
    EXPECT_EQ(FindSprite(user)->width, FindSprite(owner)->width);
    EXPECT_EQ(FindSprite(user)->height, FindSprite(owner)->height);
    EXPECT_EQ(FindSprite(user)->rgb, FindSprite(owner)->rgb);
  }
}

TEST(Catalogue, TitleLinesStayWithinTheirRange) {
  // Both start values lie beyond any width expected here, so the first row replaces them.
  int narrowest = 10000, widest = 0;
  for (int n = 4001; n <= 4041; ++n) {
    const SpriteSpec* s = FindSprite(n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->mode, 0) << n;
    EXPECT_GE(s->height, 16) << n;
    EXPECT_LE(s->height, 19) << n;
    narrowest = std::min(narrowest, s->width);
    widest = std::max(widest, s->width);
  }
  // The extremes are pinned exactly, so changing the narrowest or the widest line fails, while a
  // line in between may change width freely within 231 to 794.
  EXPECT_EQ(narrowest, 231);
  EXPECT_EQ(widest, 794);
}

// Every constant of sprites.h names the first number of its own family.
TEST(Catalogue, ConstantsNameTheFirstNumberOfTheirRow) {
// Writes the constant once and yields both its value and its spelling, so the number and the name
// under test cannot drift apart. It is undefined again right after the table.
#define ROW(c) {c, #c}
  const std::pair<int, const char*> constants[] = {
      ROW(SPR_PLAYER_RUN_LEFT_FIRST), ROW(SPR_PLAYER_RUN_RIGHT_FIRST), ROW(SPR_PLAYER_KNEEL_LEFT_FIRST),
      ROW(SPR_PLAYER_KNEEL_RIGHT_FIRST), ROW(SPR_PLAYER_PUNCH_LEFT_FIRST), ROW(SPR_PLAYER_PUNCH_RIGHT_FIRST),
      ROW(SPR_PLAYER_LOW_PUNCH_LEFT_FIRST), ROW(SPR_PLAYER_LOW_PUNCH_RIGHT_FIRST),
      ROW(SPR_PLAYER_KICK_LEFT_FIRST), ROW(SPR_PLAYER_KICK_RIGHT_FIRST), ROW(SPR_PLAYER_THROW_LEFT_FIRST),
      ROW(SPR_PLAYER_THROW_RIGHT_FIRST), ROW(SPR_PLAYER_JUMP_LEFT_FIRST), ROW(SPR_PLAYER_JUMP_RIGHT_FIRST),
      ROW(SPR_GUARD_BLUE_WALK_LEFT_FIRST), ROW(SPR_GUARD_BLUE_WALK_RIGHT_FIRST),
      ROW(SPR_PLAYER_DIE_LEFT_FIRST), ROW(SPR_PLAYER_DIE_RIGHT_FIRST), ROW(SPR_GUARD_BLUE_THROW_LEFT_FIRST),
      ROW(SPR_GUARD_BLUE_THROW_RIGHT_FIRST), ROW(SPR_GUARD_BLUE_KICK_LEFT_FIRST),
      ROW(SPR_GUARD_BLUE_KICK_RIGHT_FIRST), ROW(SPR_GUARD_BLUE_FALL_LEFT_FIRST),
      ROW(SPR_GUARD_BLUE_FALL_RIGHT_FIRST), ROW(SPR_GUARD_RED_WALK_LEFT_FIRST),
      ROW(SPR_GUARD_RED_WALK_RIGHT_FIRST), ROW(SPR_GUARD_RED_THROW_LEFT_FIRST),
      ROW(SPR_GUARD_RED_THROW_RIGHT_FIRST), ROW(SPR_GUARD_RED_KICK_LEFT_FIRST),
      ROW(SPR_GUARD_RED_KICK_RIGHT_FIRST), ROW(SPR_GUARD_RED_FALL_LEFT_FIRST),
      ROW(SPR_GUARD_RED_FALL_RIGHT_FIRST), ROW(SPR_POPUP_HALO), ROW(SPR_STASH_ICON), ROW(SPR_STASH_MARK),
      ROW(SPR_HUD_PANEL), ROW(SPR_CLOUD_DAY_FIRST), ROW(SPR_CLOUD_NIGHT_FIRST), ROW(SPR_HEART),
      ROW(SPR_BAT_FIRST), ROW(SPR_BUTTERFLY_RED_FIRST), ROW(SPR_BUTTERFLY_BLUE_FIRST),
      ROW(SPR_BUTTERFLY_CYAN_FIRST), ROW(SPR_BUTTERFLY_YELLOW_FIRST), ROW(SPR_KNIFE),
      ROW(SPR_SHURIKEN_FLYING), ROW(SPR_SHURIKEN_HUD), ROW(SPR_ENEMY_BAR_FIRST), ROW(SPR_LABEL_ENEMY),
      ROW(SPR_LABEL_POINTS), ROW(SPR_LABEL_SEARCH), ROW(SPR_LABEL_TIME), ROW(SPR_HUD_SUN), ROW(SPR_HUD_MOON),
      ROW(SPR_DOOR_OPEN_ICON), ROW(SPR_SOUND_OFF), ROW(SPR_LABEL_SCORE), ROW(SPR_MEDKIT_ICON),
      ROW(SPR_MEDKIT_MARK), ROW(SPR_PROMPT_ENTER_OR_LEAVE), ROW(SPR_LABEL_ENERGY), ROW(SPR_FLOPPY_ICON),
      ROW(SPR_FLOPPY_MARK), ROW(SPR_LABEL_FLOPPY), ROW(SPR_SHURIKEN_ICON), ROW(SPR_SHURIKEN_MARK),
      ROW(SPR_FLOPPY_TALLY), ROW(SPR_LABEL_SHURIKEN), ROW(SPR_DOOR_LOCKED_ICON), ROW(SPR_LABEL_NEED_FLOPPY),
      ROW(SPR_LAMP_GREEN), ROW(SPR_LAMP_RED), ROW(SPR_LABEL_NEED_POINTS), ROW(SPR_LABEL_NOTHING),
      ROW(SPR_FLOPPY_LOCKED_ICON), ROW(SPR_STASH_EMPTY_ICON), ROW(SPR_VASE), ROW(SPR_SCORPION_FIRST),
      ROW(SPR_TURBO_ATOM), ROW(SPR_TURBO_BOLT), ROW(SPR_SEARCH_HINT), ROW(SPR_LABEL_ENTER),
      ROW(SPR_SPECIAL_BONUS_ICON), ROW(SPR_LABEL_SPECIAL_BONUS), ROW(SPR_ARROW_DOWN), ROW(SPR_ARROW_UP),
      ROW(SPR_LABEL_NEED_KEY), ROW(SPR_ORB_KEY), ROW(SPR_ORB_FIRST), ROW(SPR_ITEM_MARK), ROW(SPR_ITEM_ICON),
      ROW(SPR_LABEL_ITEM), ROW(SPR_KEY_ICON), ROW(SPR_LABEL_KEY), ROW(SPR_SPECIAL_BONUS_MARK),
      ROW(SPR_SPIDER_FIRST), ROW(SPR_KEY_TALLY), ROW(SPR_SKULL), ROW(SPR_SHIELD_MARK), ROW(SPR_SHIELD_ICON),
      ROW(SPR_LABEL_SHIELD), ROW(SPR_DOG_DAY_RIGHT_FIRST), ROW(SPR_DOG_DAY_LEFT_FIRST), ROW(SPR_FENCE_DAY),
      ROW(SPR_FENCE_NIGHT), ROW(SPR_DOG_NIGHT_RIGHT_FIRST), ROW(SPR_DOG_NIGHT_LEFT_FIRST),
      ROW(SPR_MINUS_TOKEN), ROW(SPR_PLUS_TOKEN), ROW(SPR_SLIDING_TOKEN), ROW(SPR_HELI_RIGHT_FIRST),
      ROW(SPR_ENERGY_SEGMENT), ROW(SPR_ENERGY_SEGMENT_SHIELD), ROW(SPR_KEY_MARK), ROW(SPR_LEAF_FIRST),
      ROW(SPR_FAN_A), ROW(SPR_FAN_B), ROW(SPR_ROBOT_ARMS_FIRST), ROW(SPR_HELI_LEFT_FIRST),
      ROW(SPR_LABEL_ACTIVATE), ROW(SPR_TERMINAL_ON_ICON), ROW(SPR_TERMINAL_OFF_ICON),
      ROW(SPR_LABEL_NEED_ACTIVATED_TERMINAL), ROW(SPR_PLASMA_EMPTY_ICON), ROW(SPR_PLASMA_ICON),
      ROW(SPR_LABEL_PLASMA), ROW(SPR_LABEL_NEED_PLASMA), ROW(SPR_PLASMA_MARK), ROW(SPR_BACKGROUND_FIRST),
      ROW(SPR_DIGIT_FIRST), ROW(SPR_DIGIT_BIG_FIRST), ROW(SPR_PLUS_SIGN), ROW(SPR_MINUS_SIGN),
      ROW(SPR_LETTER_FIRST), ROW(SPR_UNDERSCORE), ROW(SPR_TITLE_MESSAGE_FIRST), ROW(SPR_PROMPT_START_GAME),
      ROW(SPR_START_BANNER), ROW(SPR_HOUSE_SILHOUETTE), ROW(SPR_GAME_OVER_BANNER), ROW(SPR_DARK_SHEET),
      ROW(SPR_LABEL_YOUR_SCORE), ROW(SPR_PROMPT_ENTER_INITIALS), ROW(SPR_PROMPT_BACK_TO_MENU),
      ROW(SPR_TABLE_HEADING), ROW(SPR_LABEL_PAUSE), ROW(SPR_TITLE_PICTURE), ROW(SPR_GAME_OVER_BACKDROP),
      ROW(SPR_CONGRATULATIONS_BANNER), ROW(SPR_GAME_OVER_FIGURE_FIRST),
  };
#undef ROW
  std::set<std::string> named;
  for (auto [number, name] : constants) {
    const SpriteSpec* s = FindSprite(number);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_STREQ(s->name, name);
    // The row one below must be absent or belong to another family. For number 1 the lookup of 0
    // gives null, so there is nothing to compare. The names are compared as text, not as pointers.
    const SpriteSpec* before = FindSprite(number - 1);
    if (before != nullptr) {
      EXPECT_STRNE(before->name, name) << name << " is not its family's first";
    }
    // Gathers the names from the constants' side, so that the loop below can check the opposite
    // direction and catch a family with no constant in the table.
    named.insert(name);
  }
  // And every name the catalogue uses has its constant.
  for (const SpriteSpec& s : SpriteCatalogue()) EXPECT_TRUE(named.count(s.name)) << s.number << " " << s.name;
  // The guards' whole looks start where their walk to the left starts.
  EXPECT_EQ(SPR_GUARD_BLUE_FIRST, SPR_GUARD_BLUE_WALK_LEFT_FIRST);
  EXPECT_EQ(SPR_GUARD_RED_FIRST, SPR_GUARD_RED_WALK_LEFT_FIRST);
}

// Walks the load order as the loader does: every number is made exactly once, painted
// ones before any step, a copy only after its source, a display size only after the
// sprite exists and exactly for the numbers that have one.
TEST(Catalogue, LoadOrderMakesEverySpriteOnceInAWorkableOrder) {
  // Painted sprites enter the set before the walk. A step may therefore size one or copy from one,
  // but a step that tries to make one fails as a second making.
  std::set<int> made, sized;
  for (const SpriteSpec& s : SpriteCatalogue())
    if (s.painted) made.insert(s.number);
  int lastGroup = 0;
  for (const LoadStep& step : SpriteLoadOrder()) {
    // Equal groups are allowed, so one group may be spread over several steps; only going back to
    // an earlier group fails.
    EXPECT_GE(step.group, lastGroup) << "groups run in order";
    lastGroup = step.group;
    // The range includes both ends, so a step for a single number has first equal to last. A
    // reversed range would skip the loop below and pass without checking anything.
    ASSERT_LE(step.first, step.last);
    for (int n = step.first; n <= step.last; ++n) {
      const SpriteSpec* s = FindSprite(n);
      ASSERT_NE(s, nullptr) << "step names unused number " << n;
      // An action other than kSize makes the sprite and an action other than kMake sizes it. An
      // action that is neither passes through both blocks, and making has to come first for the
      // size check to find the number.
      if (step.action != LoadAction::kSize) {
        EXPECT_FALSE(s->painted) << n;
        EXPECT_TRUE(made.insert(n).second) << n << " made twice";
        if (s->copyOf != 0) {
          // The set grows number by number, so a copy may take its source from an earlier step or
          // from a lower number in the same range.
          EXPECT_TRUE(made.count(s->copyOf)) << n << " copied before its source";
        }
        EXPECT_EQ(s->group, step.group) << n;
      }
      if (step.action != LoadAction::kMake) {
        EXPECT_TRUE(made.count(n)) << n << " sized before it exists";
        EXPECT_GT(s->shownWidth, 0) << n << " has no display size to set";
        EXPECT_TRUE(sized.insert(n).second) << n << " sized twice";
        EXPECT_EQ(s->sizeGroup, step.group) << n;
      }
    }
  }
  EXPECT_EQ(lastGroup, 13);
  // Every number in the set was found in the catalogue, so reaching the catalogue's full count of
  // 981 proves that no sprite was left out.
  EXPECT_EQ(made.size(), 981u);
  for (const SpriteSpec& s : SpriteCatalogue()) {
    // Checks both directions: a row with a display size must have been sized by some step, and a
    // row without one by none.
    EXPECT_EQ(sized.count(s.number) == 1, s.shownWidth > 0) << s.number;
    if (s.painted) {
      EXPECT_EQ(s.group, 0) << s.number;
    }
  }
}

TEST(Catalogue, GroupsOfChosenNumbers) {
  // {number, group that makes it, group that sizes it}
  const int cases[][3] = {
      {1, 1, 12},    {31, 1, 12},   {6001, 1, 1},  {32, 2, 12},   {468, 2, 12},  {502, 3, 3},
      {751, 4, 4},   {779, 5, 0},   {1215, 6, 0},  {590, 7, 0},   {608, 7, 7},   {802, 8, 8},
      {974, 9, 0},   {875, 9, 0},   {976, 10, 10}, {1000, 10, 10}, {2010, 11, 11}, {2020, 0, 11},
      {4503, 13, 13}, {3026, 13, 0},
  };
  for (const auto& c : cases) {
    const SpriteSpec* s = FindSprite(c[0]);
    ASSERT_NE(s, nullptr) << c[0];
    EXPECT_EQ(s->group, c[1]) << c[0];
    // A sizing group of 0 means that no step sets a display size, as for 1215. Row 6001, a copy of
    // 1, is made and sized in group 1, whereas 1 itself waits until group 12. The copy is
    // therefore taken before its source gets its display size, and the two show at 124 by 169 and
    // 170 by 240.
    EXPECT_EQ(s->sizeGroup, c[2]) << c[0];
  }
}

}  // namespace

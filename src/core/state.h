// The global game state: every table and scalar of the game, in one instance `g`.
// Procedures read and write it in place; tests reset it as a whole with ResetGlobalState().
// Table index 0 is never used.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

// ---- table sizes: raise a table here when a limit that drives it is raised ----
constexpr int ROOM_COUNT = 164;
constexpr int ROOM_TABLE = ROOM_COUNT + 1;
constexpr int SCORPION_TABLE = 11;       // creature counts at most 3
constexpr int SPIDER_TABLE = 11;
constexpr int SKULL_TABLE = 11;          // skulls 1..6
constexpr int BAT_TABLE = 51;            // batCount at most 12
constexpr int BUTTERFLY_TABLE = 51;      // butterflyCount at most 12
constexpr int LEAF_TABLE = 16;           // leafCount at most 13
constexpr int CLOUD_TABLE = 11;          // cloud counts at most 10
constexpr int SLIDING_TOKEN_TABLE = 7;   // 6 sliding tokens
constexpr int MINUS_TOKEN_TABLE = 151;   // minusTokenCount 16
constexpr int PLUS_TOKEN_TABLE = 151;    // plusTokenCount 3
constexpr int ORB_TABLE = 9;             // orders of 1..8
constexpr int SCORE_TABLE = 11;          // best-ten rows 1..10

template <typename T>
using RoomTable = std::array<T, ROOM_TABLE>;

// ---- constants -------------------------------------------------------------
constexpr int START_ROOM = 2;

constexpr int FACING_LEFT = 1;
constexpr int FACING_RIGHT = 2;

constexpr int GUARD_KIND_BLUE = 1;
constexpr int GUARD_KIND_RED = 2;
constexpr int GUARD_PLAN_THROW = 301;
constexpr int GUARD_PLAN_KICK = 502;
constexpr int GUARD_FALL_LEFT = 17;
constexpr int GUARD_FALL_RIGHT = 18;

constexpr int PHASE_NIGHT_FALLING = 1;
constexpr int PHASE_DAY_RISING = 2;

constexpr int AREA_INDOOR = 0;
constexpr int AREA_GARDEN = 1;
constexpr int AREA_CELLAR = 2;
constexpr int AREA_CAVE = 3;
constexpr int AREA_VAULT = 4;
constexpr int AREA_BAMBOO = 5;
constexpr int AREA_GRASSLAND = 6;
constexpr int AREA_YARD = 7;
constexpr int AREA_SKY = 8;

constexpr int STASH_SCORE = 0;
constexpr int STASH_TIME = 1;
constexpr int STASH_SHURIKEN = 2;
constexpr int STASH_NOTHING = 3;
constexpr int STASH_ENERGY = 4;

constexpr int ST_IDLE = 0;
constexpr int ST_RUN_LEFT = 1;
constexpr int ST_RUN_RIGHT = 2;
constexpr int ST_SEARCH_LEFT = 3;
constexpr int ST_SEARCH_RIGHT = 4;
constexpr int ST_PUNCH_LEFT = 5;
constexpr int ST_PUNCH_RIGHT = 6;
constexpr int ST_LOW_PUNCH_LEFT = 7;
constexpr int ST_LOW_PUNCH_RIGHT = 8;
constexpr int ST_KICK_LEFT = 9;
constexpr int ST_KICK_RIGHT = 10;
constexpr int ST_THROW_LEFT = 11;
constexpr int ST_THROW_RIGHT = 12;
constexpr int ST_JUMP_LEFT = 13;
constexpr int ST_JUMP_RIGHT = 14;
constexpr int ST_DIE_LEFT = 15;
constexpr int ST_DIE_RIGHT = 16;

// Hardware scan codes; extended keys carry 128 added.
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_BACKSPACE = 14;
constexpr int KEY_Q = 16, KEY_W = 17, KEY_E = 18, KEY_R = 19, KEY_T = 20, KEY_Y = 21, KEY_U = 22,
              KEY_I = 23, KEY_O = 24, KEY_P = 25;
constexpr int KEY_ENTER = 28;
constexpr int KEY_LEFT_CTRL = 29;
constexpr int KEY_A = 30, KEY_S = 31, KEY_D = 32, KEY_F = 33, KEY_G = 34, KEY_H = 35, KEY_J = 36,
              KEY_K = 37, KEY_L = 38;
constexpr int KEY_LEFT_SHIFT = 42;
constexpr int KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_V = 47, KEY_B = 48, KEY_N = 49, KEY_M = 50;
constexpr int KEY_SPACE = 57;
constexpr int KEY_PAD_ENTER = 156;
constexpr int KEY_RIGHT_CTRL = 157;
constexpr int KEY_PAUSE = 197;
constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;

enum Screen { SCREEN_TITLE, SCREEN_PLAY, SCREEN_GAME_OVER, SCREEN_EXIT };

struct GameState {
  // Shell and sound switch. Lifetime: run: set by start-up; windowOpen becomes 1 on the first entry into the play loop; soundOn changes only by the M key
  int8_t windowOpen{};
  int32_t surfaceWidth{};
  int32_t surfaceHeight{};
  int32_t captionNumber{};
  int8_t soundOn{};
  // Title screen. Lifetime: new game, except titleMessagePhase: 0 at start-up, never reset
  int8_t titleMessageIndex{};
  uint8_t titleMessageCount{};
  uint8_t titleMessageAlpha{};
  int8_t titleMessagePhase{};
  int32_t titleMessageY{};
  int32_t titleFrameCounter{};
  uint8_t titleBackdropAlpha{};
  int8_t titleMusicStarted{};
  int32_t titleTableTagX{};
  int32_t titleTableTopY{};
  int32_t titleTableScoreX{};
  uint8_t titleTableColourR{};
  uint8_t titleTableColourG{};
  uint8_t titleTableColourB{};
  // World builder scratch. Lifetime: world: drawn at every world build
  int8_t worldCoin{};
  uint8_t stashSpotPick{};
  // Current room and its graph. Lifetime: currentRoom, framesInRoom, arrowAlpha: new game and every room change (currentRoom is also the room cursor of the world build); roomJustEntered: 0 at new game, 1 from a room change until the entry set-up has run; leftRoom to roomArea: every room entry and new game; arrowBob: carried
  int32_t currentRoom{};
  int8_t roomJustEntered{};
  int32_t leftRoom{};
  int32_t rightRoom{};
  int8_t wallLeft{};
  int8_t wallRight{};
  int8_t roomArea{};
  int32_t framesInRoom{};
  uint8_t arrowAlpha{};
  float arrowBob{};
  // Player. Lifetime: new game, except actionPhase and deathFrameDelay: carried; the nine shift values never change during a game
  int32_t playerX{};
  int32_t playerY{};
  int32_t playerFrame{};
  uint8_t playerAction{};
  int8_t playerFacing{};
  uint8_t actionPhase{};
  int32_t playerAnimCounter{};
  uint8_t playerAlpha{};
  int32_t footstepTick{};
  int8_t turboOn{};
  uint8_t deathFrameDelay{};
  int32_t lowPunchDropY{};
  int32_t lowPunchShiftX{};
  int32_t searchEndShiftL{};
  int32_t searchEndShiftR{};
  int32_t kickEndShiftL{};
  int32_t kickEndShiftR{};
  int32_t throwLift{};
  int32_t throwEndShiftL{};
  int32_t throwEndShiftR{};
  // Player's shuriken. Lifetime: shurikenFlying at new game and every room entry; the others set at each release (carried)
  int8_t shurikenFlying{};
  int32_t shurikenX{};
  int32_t shurikenY{};
  int8_t shurikenDir{};
  int8_t shurikenLaunchSounded{};
  // Run counters and time. Lifetime: new game, except timeTick: carried, and scoreAtFrameStart: frame
  int32_t playerScore{};
  int32_t playerEnergy{};
  int32_t timeLeft{};
  int32_t shurikenCount{};
  int8_t floppyCount{};
  int32_t frameCounter{};
  int32_t timeTick{};
  int32_t timeTickFrames{};
  int32_t scoreAtFrameStart{};
  // Guard and combat. Lifetime: new game; guardX, guardFrame, guardFrameTimer, guardFacing, guardMode, guardAlpha, guardKnifeFlying again at every room entry; guardFallDelay and knifeLaunchSounded carried
  int32_t guardX{};
  int32_t guardY{};
  int32_t guardFrame{};
  int32_t guardFrameTimer{};
  int8_t guardFacing{};
  uint8_t guardMode{};
  uint8_t guardAlpha{};
  int32_t guardPlan{};
  uint8_t guardStepDelay{};
  uint8_t guardFallDelay{};
  int8_t guardKnifeFlying{};
  int32_t guardKnifeX{};
  int32_t guardKnifeY{};
  int8_t knifeLaunchSounded{};
  int32_t lastHitSoundFrame{};
  // Hotspot proximity. Lifetime: frame for the kinds tested in every room; the kinds tested only in certain rooms (quest floppy, hidden key, key, quest points 1 to 6) keep their last value elsewhere in the same room visit; all are 0 at a new game and after every room change
  int8_t nearStash{};
  int8_t nearMedkit{};
  int8_t nearFloppy{};
  int8_t nearShurikenPack{};
  int8_t nearDoor{};
  int8_t nearGate{};
  int8_t nearQuestFloppy{};
  int8_t nearSpecialBonus{};
  int8_t nearItem{};
  int8_t nearHiddenKey{};
  int8_t nearShield{};
  int8_t nearKey{};
  int8_t nearQuestPoint1{};
  int8_t nearQuestPoint2{};
  int8_t nearQuestPoint3{};
  int8_t nearQuestPoint4{};
  int8_t nearQuestPoint5{};
  int8_t nearQuestPoint6{};
  // Pop-up fades. Lifetime: new game, 0 (each fades by 2 a frame toward its target)
  uint8_t stashPopupAlpha{};
  uint8_t medkitPopupAlpha{};
  uint8_t floppyPopupAlpha{};
  uint8_t shurikenPackPopupAlpha{};
  uint8_t doorPopupAlpha{};
  uint8_t gatePopupAlpha{};
  uint8_t questFloppyPopupAlpha{};
  uint8_t specialBonusPopupAlpha{};
  uint8_t itemPopupAlpha{};
  uint8_t hiddenKeyPopupAlpha{};
  uint8_t shieldPopupAlpha{};
  uint8_t keyPopupAlpha{};
  uint8_t questPoint1PopupAlpha{};
  uint8_t questPoint2PopupAlpha{};
  uint8_t questPoint3PopupAlpha{};
  uint8_t questPoint4PopupAlpha{};
  uint8_t questPoint5PopupAlpha{};
  uint8_t questPoint6PopupAlpha{};
  // Pop-up fade copies. Lifetime: frame (copied from the fade of the same pop-up)
  uint8_t stashHaloAlpha{};
  uint8_t medkitHaloAlpha{};
  uint8_t floppyHaloAlpha{};
  uint8_t shurikenPackHaloAlpha{};
  uint8_t doorHaloAlpha{};
  uint8_t gateHaloAlpha{};
  uint8_t questFloppyHaloAlpha{};
  uint8_t specialBonusHaloAlpha{};
  uint8_t hiddenKeyHaloAlpha{};
  uint8_t shieldHaloAlpha{};
  uint8_t keyLabelAlpha{};
  uint8_t questPoint1LabelAlpha{};
  uint8_t questPoint2LabelAlpha{};
  uint8_t questPoint3LabelAlpha{};
  uint8_t questPoint4LabelAlpha{};
  uint8_t questPoint5LabelAlpha{};
  uint8_t questPoint6LabelAlpha{};
  // Pop-up motion and label blink. Lifetime: the four sizes and three directions at new game; the rest carried
  float popupSize{};
  float doorPopupSize{};
  float lockedPopupSize{};
  float itemPopupSize{};
  int8_t popupShrinking{};
  int8_t lockedPopupShrinking{};
  int8_t itemPopupShrinking{};
  int32_t haloAngle{};
  int32_t popupAngle{};
  float itemAngle{};
  uint8_t labelBlinkTick{};
  int8_t labelBlinkPhase{};
  uint8_t labelColourR{};
  uint8_t labelColourG{};
  uint8_t labelColourB{};
  uint8_t digitColourR{};
  uint8_t digitColourG{};
  uint8_t digitColourB{};
  // Quest state. Lifetime: new game, except stashOpen: also cleared in any frame away from a stash and at every room change, and room7PointsMissing, room7PointsText, room7DigitsX: frame
  int8_t stashOpen{};
  int8_t key22{};
  int8_t key59{};
  int8_t key75{};
  int8_t key70{};
  int8_t key92{};
  int8_t key107{};
  int8_t key142{};
  int8_t key131{};
  int8_t key161{};
  int8_t key150{};
  int8_t specialBonusTaken{};
  int8_t shieldActive{};
  int32_t shieldTimer{};
  int8_t plasmaReady{};
  int8_t terminalActivated{};
  int8_t plasmaInserted{};
  int8_t machineRunning{};
  uint8_t orbPuzzleALit{};
  uint8_t orbPuzzleBLit{};
  uint16_t room7PointsNeeded{};
  int32_t room7PointsMissing{};
  Text room7PointsText{};
  int32_t room7DigitsX{};
  int32_t room7DigitsY{};
  // Status panel. Lifetime: new game, except: frame: heartPeriod, scoreDigitsX, timeDigitsX, scoreText, timeText, shurikenText, energyBarLength, scorePopupText; carried: heartShrinking, floppyIconGrowing, shurikenHudAngle, turboIconAngle, searchHintShrinking, scorePopupSign
  float heartPulse{};
  int32_t heartPeriod{};
  int32_t heartTick{};
  int8_t heartShrinking{};
  int8_t heartAlive{};
  int32_t scoreDigitsX{};
  int32_t scoreDigitsY{};
  int32_t timeDigitsX{};
  int32_t timeDigitsY{};
  int32_t shurikenDigitsX{};
  int32_t shurikenDigitsY{};
  Text scoreText{};
  Text timeText{};
  Text shurikenText{};
  int32_t hudKeyIconX{};
  uint8_t hudKeyIconStep{};
  int8_t floppyIconSize{};
  int8_t floppyIconGrowing{};
  uint8_t shurikenHudVisible{};
  int32_t shurikenHudAngle{};
  float turboIconAngle{};
  uint8_t turboBlinkAlpha{};
  uint8_t turboBlinkFading{};
  int32_t searchHintSize{};
  int8_t searchHintShrinking{};
  uint8_t energyBarLength{};
  uint8_t scorePopupAlpha{};
  int8_t scorePopupSign{};
  Text scorePopupText{};
  int32_t scorePopupX{};
  int32_t scorePopupY{};
  int32_t startBannerFrames{};
  uint8_t startBannerAlpha{};
  int8_t startBannerDone{};
  // Day and night, fades. Lifetime: new game, except roomFadeAlpha: carried, and batAlpha, butterflyAlpha: frame
  uint8_t dayAlpha{};
  uint8_t nightAlpha{};
  int8_t dayNightPhase{};
  int32_t dayNightTimer{};
  uint8_t roomFadeAlpha{};
  uint8_t batAlpha{};
  uint8_t butterflyAlpha{};
  // Flyers and clouds. Lifetime: new game; batCount, butterflyCount again at every room entry, leafCount at every edge crossing; butterflyFlapDelay carried
  int32_t batCount{};
  int32_t butterflyCount{};
  int32_t leafCount{};
  uint8_t batFlapTick{};
  uint8_t butterflyFlapTick{};
  uint8_t leafFlipTick{};
  int8_t butterflyFlapDelay{};
  int8_t cloudCount1{};
  int8_t cloudCount2{};
  int8_t cloudCount3{};
  int32_t cloudCount6{};
  int8_t cloudCount7{};
  int8_t cloudCount8{};
  // Dogs. Lifetime: new game for positions, speeds and frame delays; ticks, frames and directions carried
  int32_t dogAX{};
  int32_t dogBX{};
  int32_t dogY{};
  int32_t dogATick{};
  int32_t dogBTick{};
  int8_t dogAFrame{};
  int8_t dogBFrame{};
  int8_t dogADir{};
  int8_t dogBDir{};
  int8_t dogASpeed{};
  int8_t dogBSpeed{};
  uint8_t dogAFrameDelay{};
  uint8_t dogBFrameDelay{};
  // Helicopters. Lifetime: new game, except the two rotor ticks: carried
  int32_t heliRightX{};
  int32_t heliRightY{};
  float heliRightTilt{};
  int8_t heliRightRotor{};
  int32_t heliRightRotorTick{};
  uint8_t heliRightRotorDelay{};
  int8_t heliRightRotorLatched{};
  int8_t heliRightFlying{};
  int32_t heliLeftX{};
  int32_t heliLeftY{};
  float heliLeftTilt{};
  int8_t heliLeftRotor{};
  int32_t heliLeftRotorTick{};
  uint8_t heliLeftRotorDelay{};
  int8_t heliLeftRotorLatched{};
  int8_t heliLeftBoarded{};
  int8_t heliLeftPhase{};
  // Machine, alarm and time bonus. Lifetime: new game
  uint8_t machineHumTick{};
  uint8_t alarmTick{};
  int8_t alarmSilenced{};
  int32_t alarmScoreTick{};
  int8_t timeBonusAdded{};
  // Token game and skull ring. Lifetime: new game, except the two angles and skullPuzzleSolved: carried (skullPuzzleSolved is recomputed in every frame spent in room 70)
  uint8_t minusTokenCount{};
  uint8_t plusTokenCount{};
  int8_t plusTokensCaught{};
  int8_t tokenGameWon{};
  float minusTokenAngle{};
  float plusTokenAngle{};
  int8_t skullPuzzleSolved{};
  // Special rooms. Lifetime: new game, except: run: fanAngleA, fanAngleB, fanTimerA, fanTimerB (never reset); houseTintR, houseTintG, houseTintB are also set in each frame in room 163 after the house is drawn
  int32_t orbPuzzleASpinFrames{};
  int32_t orbPuzzleBSpinFrames{};
  int8_t orbPuzzleASpinDone{};
  int8_t orbPuzzleBSpinDone{};
  int32_t fanAngleA{};
  int32_t fanAngleB{};
  int32_t fanTimerA{};
  int32_t fanTimerB{};
  uint8_t fanSpeedA{};
  uint8_t fanSpeedB{};
  int8_t robotArmFrame{};
  int32_t robotArmTimer{};
  int8_t robotArmDone{};
  int32_t houseX{};
  int32_t houseY{};
  int8_t houseFlashing{};
  uint8_t houseTintR{};
  uint8_t houseTintG{};
  uint8_t houseTintB{};
  int8_t finaleSoundState{};
  // Frame loop and the end of a game. Lifetime: new game, except paused: carried (always 0 when a game ends), and hiScorePercent, tablePercent: frame
  int8_t paused{};
  int8_t gameMusicStarted{};
  float hiScorePercent{};
  float tablePercent{};
  int8_t gameEnding{};
  int8_t gameCompleted{};
  uint8_t endFadeAlpha{};
  int8_t gameOverPending{};
  // Game-over screen. Lifetime: new game, except gameOverFigureX, gameOverFigureY, gameOverFigureTicks: set at every entry to the game-over screen
  int32_t gameOverFigureSprite{};
  uint8_t gameOverFigureAlpha{};
  int32_t gameOverFigureX{};
  int32_t gameOverFigureY{};
  uint8_t gameOverFigureTicks{};
  int32_t finalScoreY{};
  int32_t initialsX{};
  int32_t initialsY{};

  // Scorpion: 1 to the current room's roomScorpionCount (at most 3) used; room (SpawnScorpions); scorpionTick[1..10] := 0 at new game
  std::array<int32_t, SCORPION_TABLE> scorpionX{};
  std::array<int32_t, SCORPION_TABLE> scorpionY{};
  std::array<int8_t, SCORPION_TABLE> scorpionFrame{};
  std::array<uint8_t, SCORPION_TABLE> scorpionFrameDelay{};
  std::array<uint8_t, SCORPION_TABLE> scorpionTick{};
  // Spider: 1 to the current room's roomSpiderCount (at most 3) used; room (SpawnSpiders); spiderTick carried
  std::array<int32_t, SPIDER_TABLE> spiderX{};
  std::array<int32_t, SPIDER_TABLE> spiderY{};
  std::array<int8_t, SPIDER_TABLE> spiderFrame{};
  std::array<uint8_t, SPIDER_TABLE> spiderFrameDelay{};
  std::array<uint8_t, SPIDER_TABLE> spiderTick{};
  // Skull: 1 to 6 used; new game (x, y, state); skullAngle carried
  std::array<int32_t, SKULL_TABLE> skullX{};
  std::array<int32_t, SKULL_TABLE> skullY{};
  std::array<int8_t, SKULL_TABLE> skullState{};
  std::array<float, SKULL_TABLE> skullAngle{};
  // Bat: 1 to batCount (1 to 12) used; room and new game
  std::array<int8_t, BAT_TABLE> batFrame{};
  std::array<int32_t, BAT_TABLE> batX{};
  std::array<int32_t, BAT_TABLE> batBaseY{};
  std::array<int32_t, BAT_TABLE> batSpeed{};
  // Leaf: 1 to leafCount (1 to 13) used; new game and every edge crossing (ScatterLeaves)
  std::array<int8_t, LEAF_TABLE> leafKind{};
  std::array<int32_t, LEAF_TABLE> leafX{};
  std::array<int32_t, LEAF_TABLE> leafY{};
  std::array<int32_t, LEAF_TABLE> leafSpeed{};
  std::array<uint8_t, LEAF_TABLE> leafAlpha{};
  std::array<int8_t, LEAF_TABLE> leafSway{};
  // Butterfly: 1 to butterflyCount (1 to 12) used; room and new game
  std::array<int8_t, BUTTERFLY_TABLE> butterflyKind{};
  std::array<int8_t, BUTTERFLY_TABLE> butterflyFrame{};
  std::array<int32_t, BUTTERFLY_TABLE> butterflyX{};
  std::array<int32_t, BUTTERFLY_TABLE> butterflyY{};
  std::array<int32_t, BUTTERFLY_TABLE> butterflySpeed{};
  std::array<int32_t, BUTTERFLY_TABLE> butterflySize{};
  // SlidingToken: 1 to 6 used; new game
  std::array<int32_t, SLIDING_TOKEN_TABLE> slidingTokenX{};
  std::array<int8_t, SLIDING_TOKEN_TABLE> slidingTokenDir{};
  std::array<int8_t, SLIDING_TOKEN_TABLE> slidingTokenSpeed{};
  // MinusToken: 1 to 16 used; new game (alpha: frame)
  std::array<int32_t, MINUS_TOKEN_TABLE> minusTokenX{};
  std::array<int32_t, MINUS_TOKEN_TABLE> minusTokenY{};
  std::array<int32_t, MINUS_TOKEN_TABLE> minusTokenSpeed{};
  std::array<uint8_t, MINUS_TOKEN_TABLE> minusTokenAlpha{};
  // PlusToken: 1 to 3 used; new game (alpha: frame)
  std::array<int32_t, PLUS_TOKEN_TABLE> plusTokenX{};
  std::array<int32_t, PLUS_TOKEN_TABLE> plusTokenY{};
  std::array<int32_t, PLUS_TOKEN_TABLE> plusTokenSpeed{};
  std::array<uint8_t, PLUS_TOKEN_TABLE> plusTokenAlpha{};
  // ScoreEntry: 1 to 10 used; run (below)
  std::array<Text, SCORE_TABLE> scoreName{};
  std::array<int32_t, SCORE_TABLE> scoreValue{};
  std::array<Text, SCORE_TABLE> scoreValueText{};
  std::array<Text, SCORE_TABLE> scoreNameText{};
  // The row (1 to 10) that the initials just entered took, 11 when they took none; 0 again
  // once the save that follows has run, which adds that row to the table the file holds then.
  // Lifetime: from the insertion to the save
  int8_t scoreEntryRow{};

  // Room record: one table per field, indexed by room number 1..164 (world; guard energy: new game).
  // StashSlot
  RoomTable<int8_t> roomStashOn{};
  RoomTable<int32_t> roomStashX{};
  RoomTable<int32_t> roomStashY{};
  RoomTable<int8_t> roomStashKind{};
  RoomTable<int8_t> roomStashShown{};
  // MedkitSlot
  RoomTable<int8_t> roomMedkitOn{};
  RoomTable<int32_t> roomMedkitX{};
  RoomTable<int32_t> roomMedkitY{};
  // FloppySlot
  RoomTable<int8_t> roomFloppyOn{};
  RoomTable<int32_t> roomFloppyX{};
  RoomTable<int32_t> roomFloppyY{};
  RoomTable<int8_t> roomFloppyShown{};
  // ShurikenPackSlot
  RoomTable<int8_t> roomShurikenPackOn{};
  RoomTable<int32_t> roomShurikenPackX{};
  RoomTable<int32_t> roomShurikenPackY{};
  // DoorSlot
  RoomTable<int8_t> roomDoorOn{};
  RoomTable<int32_t> roomDoorX{};
  RoomTable<int32_t> roomDoorY{};
  RoomTable<int32_t> roomDoorTarget{};
  // GateSlot
  RoomTable<int8_t> roomGateOn{};
  RoomTable<int32_t> roomGateX{};
  RoomTable<int32_t> roomGateY{};
  RoomTable<int32_t> roomGateTarget{};
  // QuestFloppySlot
  RoomTable<int8_t> roomQuestFloppyOn{};
  RoomTable<int32_t> roomQuestFloppyX{};
  RoomTable<int32_t> roomQuestFloppyY{};
  // ScorpionsSlot
  RoomTable<int8_t> roomScorpionsOn{};
  RoomTable<uint8_t> roomScorpionCount{};
  // SpecialBonusSlot
  RoomTable<int8_t> roomSpecialBonusOn{};
  RoomTable<int32_t> roomSpecialBonusX{};
  RoomTable<int32_t> roomSpecialBonusY{};
  RoomTable<int8_t> roomSpecialBonusShown{};
  // ItemSlot
  RoomTable<int8_t> roomItemOn{};
  RoomTable<int32_t> roomItemX{};
  RoomTable<int32_t> roomItemY{};
  RoomTable<int8_t> roomItemSpin{};
  // HiddenKeySlot
  RoomTable<int8_t> roomHiddenKeyOn{};
  RoomTable<int32_t> roomHiddenKeyX{};
  RoomTable<int32_t> roomHiddenKeyY{};
  // SpidersSlot
  RoomTable<int8_t> roomSpidersOn{};
  RoomTable<uint8_t> roomSpiderCount{};
  // ShieldSlot
  RoomTable<int8_t> roomShieldOn{};
  RoomTable<int32_t> roomShieldX{};
  RoomTable<int32_t> roomShieldY{};
  RoomTable<int8_t> roomShieldShown{};
  // KeySlot
  RoomTable<int8_t> roomKeyOn{};
  RoomTable<int32_t> roomKeyX{};
  RoomTable<int32_t> roomKeyY{};
  RoomTable<int8_t> roomKeyShown{};
  // QuestPointSlot1
  RoomTable<int8_t> roomQuestPoint1On{};
  RoomTable<int32_t> roomQuestPoint1X{};
  RoomTable<int32_t> roomQuestPoint1Y{};
  // QuestPointSlot2
  RoomTable<int8_t> roomQuestPoint2On{};
  RoomTable<int32_t> roomQuestPoint2X{};
  RoomTable<int32_t> roomQuestPoint2Y{};
  // QuestPointSlot3
  RoomTable<int8_t> roomQuestPoint3On{};
  RoomTable<int32_t> roomQuestPoint3X{};
  RoomTable<int32_t> roomQuestPoint3Y{};
  // QuestPointSlot4
  RoomTable<int8_t> roomQuestPoint4On{};
  RoomTable<int32_t> roomQuestPoint4X{};
  RoomTable<int32_t> roomQuestPoint4Y{};
  // QuestPointSlot5
  RoomTable<int8_t> roomQuestPoint5On{};
  RoomTable<int32_t> roomQuestPoint5X{};
  RoomTable<int32_t> roomQuestPoint5Y{};
  // QuestPointSlot6
  RoomTable<int8_t> roomQuestPoint6On{};
  RoomTable<int32_t> roomQuestPoint6X{};
  RoomTable<int32_t> roomQuestPoint6Y{};
  // GuardSlot
  RoomTable<int32_t> roomGuardOn{};
  RoomTable<int32_t> roomGuardStartX{};
  RoomTable<int8_t> roomGuardKind{};
  RoomTable<int8_t> roomGuardRewarded{};
  RoomTable<int32_t> roomGuardEnergy{};
  RoomTable<int8_t> roomGuardDownSounded{};

  // Clouds: layers 1, 2, 3 by day and 6, 7, 8 by night, each used 1 to its count.
  // New game; again by the flight to room 163.
  std::array<int32_t, CLOUD_TABLE> cloud1X{}, cloud1Y{}, cloud1Speed{};
  std::array<int32_t, CLOUD_TABLE> cloud2X{}, cloud2Y{}, cloud2Speed{};
  std::array<int32_t, CLOUD_TABLE> cloud3X{}, cloud3Y{}, cloud3Speed{};
  std::array<int32_t, CLOUD_TABLE> cloud6X{}, cloud6Y{}, cloud6Speed{};
  std::array<int32_t, CLOUD_TABLE> cloud7X{}, cloud7Y{}, cloud7Speed{};
  std::array<int32_t, CLOUD_TABLE> cloud8X{}, cloud8Y{}, cloud8Speed{};

  // Orb puzzle orders: permutations of 1..8 (room 22 and room 59). New game.
  std::array<uint8_t, ORB_TABLE> orbPuzzleAOrder{};
  std::array<uint8_t, ORB_TABLE> orbPuzzleBOrder{};
};

extern GameState g;

// Program start: every number 0, every text empty.
void ResetGlobalState();

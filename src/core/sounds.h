/*
 * Gives each sound the number that serves as its playback slot and its index into the volume
 * table, so renumbering one means moving its volume too.
 */
#pragma once

// Sound numbers.
constexpr int SND_STEP_GRASS = 1;
constexpr int SND_PLAYER_DIES = 2;
constexpr int SND_GUARD_DOWN = 3;
constexpr int SND_HIT = 4;
constexpr int SND_THROW = 5;
constexpr int SND_FIGHT = 6;
constexpr int SND_SWING = 7;
constexpr int SND_PICKUP_SHURIKEN = 8;
constexpr int SND_DOOR = 9;
constexpr int SND_PICKUP_STASH = 10;
constexpr int SND_PICKUP_MEDKIT = 11;
constexpr int SND_PICKUP_FLOPPY = 12;
constexpr int SND_STEP_INDOOR = 13;
constexpr int SND_GATE = 14;
// The load and volume loops run 1 to 14 and 16 to 30, stepping around this number.
constexpr int SND_GAME_MUSIC = 15;
constexpr int SND_PICKUP_SPECIAL = 16;
constexpr int SND_STEP_CELLAR = 17;
constexpr int SND_STEP_VAULT = 18;
constexpr int SND_STEP_BAMBOO = 19;
constexpr int SND_STEP_CAVE = 20;
constexpr int SND_DOG = 21;
constexpr int SND_TOKEN_GAME_WON = 22;
constexpr int SND_TOKEN_PLUS = 23;
constexpr int SND_TOKEN_MINUS = 24;
constexpr int SND_ROTOR = 25;
constexpr int SND_STEP_YARD = 26;
constexpr int SND_PLASMA = 27;
constexpr int SND_FINALE = 28;
constexpr int SND_MACHINE_HUM = 29;
constexpr int SND_ALARM = 30;
// Last index of the 32-entry volume table; a further sound needs a longer table.
constexpr int SND_TITLE_MUSIC = 31;

// Loads the 31 sounds (once, at start-up).
void LoadSoundSet();
// Sets every sound's volume to its new-game value.
void SetSoundVolumes();

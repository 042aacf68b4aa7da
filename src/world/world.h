#pragma once

#include <cstdint>

// Builds a fresh world: every room's content, from constants and random draws.
void BuildWorld();

// The steps a world is built from; each fills one slot of the room under the cursor.
void FlipWorldCoin();
void BeginRoom(int32_t room);
void PickStashSpot(int32_t min, int32_t max);
void PlaceStash(int8_t on, int32_t x, int32_t y, int8_t kind, int8_t shown);
void PlaceMedkit(int8_t on, int32_t x, int32_t y);
void PlaceFloppy(int8_t on, int32_t x, int32_t y, int8_t shown);
void PlaceShurikenPack(int8_t on, int32_t x, int32_t y);
void PlaceDoor(int8_t on, int32_t x, int32_t y, int32_t target);
void PlaceGate(int8_t on, int32_t x, int32_t y, int32_t target);
void PlaceQuestFloppy(int8_t on, int32_t x, int32_t y);
void SeedScorpions(int8_t on, uint8_t count);
void PlaceSpecialBonus(int8_t on, int32_t x, int32_t y, int8_t shown);
void PlaceItem(int8_t on, int32_t x, int32_t y, int8_t spin);
void PlaceHiddenKey(int8_t on, int32_t x, int32_t y);
void SeedSpiders(int8_t on, uint8_t count);
void PlaceShield(int8_t on, int32_t x, int32_t y, int8_t shown);
void PlaceKey(int8_t on, int32_t x, int32_t y, int8_t shown);
void PlaceQuestPoint(int k, int8_t on, int32_t x, int32_t y);
void PlaceGuard(int32_t on, int32_t startX, int8_t kind);

#pragma once

// Dogs, flyers, leaves, clouds, floor creatures, day and night.
void DrawDogs();
void DrawFlyers();
void DrawLeaves();
void DrawNightBats();
void DrawFloorCreatures();
void DrawClouds();

void MoveAmbientLife();  // the floor creatures' animation
void FadeInRoom();
void FadeHintArrows();
void MoveFlyingLife();   // leaves, bats, butterflies, clouds
void AdvanceDayNight();
void HurtByHazards();    // scorpions and spiders
void HurtByNightBats();

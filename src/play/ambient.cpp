#include "play/ambient.h"

void DrawDogs() {}
void DrawFlyers() {}
void DrawLeaves() {}
void DrawNightBats() {}
void DrawFloorCreatures() {}
void DrawClouds() {}

void MoveAmbientLife() {}
void FadeInRoom() {}
void FadeHintArrows() {}
void MoveFlyingLife() {}
void AdvanceDayNight() {}
void HurtByHazards() {}
void HurtByNightBats() {}

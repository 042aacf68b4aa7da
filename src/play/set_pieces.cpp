#include "play/set_pieces.h"

void PlayFinaleJingle() {}
void RunSetPieces() {}
void TurnSkulls() {}
void TouchTokens() {}
void DrawTokens() {}
void UpdateMachineRunning() {}
void TouchSkulls() {}

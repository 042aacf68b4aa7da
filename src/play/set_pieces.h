#pragma once

// Alarm, time bonus, helicopters, the token game, the skull ring, the machine and the ending.
void PlayFinaleJingle();
void RunSetPieces();  // alarm, time bonus, score drain, rotors, helicopter rides, token movement
void TurnSkulls();
void TouchTokens();
void DrawTokens();
void UpdateMachineRunning();
void TouchSkulls();

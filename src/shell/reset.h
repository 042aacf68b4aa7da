#pragma once

// Puts the game into the state a new game starts from, the start room already entered.
void ResetGame();

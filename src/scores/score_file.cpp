#include "scores/scores.h"

#include "platform/platform.h"

void LoadScoreTable() { SleepMs(508); }
void SaveScoreTable() {}

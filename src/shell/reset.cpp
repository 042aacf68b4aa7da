#include "shell/reset.h"

void ResetGame() {}

#include "shell/main.h"

Screen RunGameOverScreen() { return SCREEN_EXIT; }

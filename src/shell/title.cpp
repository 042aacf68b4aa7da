#include "shell/main.h"

Screen RunTitleScreen() { return SCREEN_EXIT; }

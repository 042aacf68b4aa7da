#include "shell/main.h"

Screen RunPlayLoop() { return SCREEN_EXIT; }

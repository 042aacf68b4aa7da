#include "world/world.h"

void BuildWorld() {}

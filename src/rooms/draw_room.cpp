#include "rooms/rooms.h"

void DrawRoom() {}

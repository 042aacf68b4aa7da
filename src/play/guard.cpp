#include "play/guard.h"

void DrawGuardAndProjectiles() {}

void FlyPlayerShuriken() {}

void UpdateGuard() { ResolveGuardContact(); }

void ResolveGuardContact() {}

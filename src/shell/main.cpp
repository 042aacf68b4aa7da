#include "shell/main.h"

int Main() { return 0; }
void ReleaseRuntime() {}

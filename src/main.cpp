/*
 * Starts the program; the process exits with whatever Main returns.
 */
#include "shell/main.h"

int main() { return Main(); }

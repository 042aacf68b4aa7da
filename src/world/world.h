#pragma once

// Builds a fresh world: every room's content, from constants and random draws.
void BuildWorld();

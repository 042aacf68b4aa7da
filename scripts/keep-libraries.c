// Preloaded into a sanitized game: libraries are never unloaded, so the leak check at exit
// still sees their globals (and names them in a report). Without it the GL driver, unloaded
// by SDL at the end, leaves its memory unreachable and unnamed.
int dlclose(void* handle) {
  (void)handle;
  return 0;
}

// Linked only into sanitizer builds of programs that open a window.
//
// SDL and the GL driver unload the X11, D-Bus and Mesa libraries they opened
// once the window closes; the allocations those libraries keep for the life
// of a process then look leaked to LeakSanitizer, which can no longer even
// name them. Keeping every library loaded lets it check this program's own
// memory.
extern "C" int dlclose(void*) {
  return 0;
}
// What remains is D-Bus's own allocation for its process-wide connection data.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

// Allocations that outlive the process by design in libraries the window tests load. SDL keeps
// its session-bus connection open until exit (libdbus cannot be shut down safely while other
// code may use it), so LeakSanitizer would report it. Consulted only in sanitizer builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

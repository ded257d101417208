// LeakSanitizer's built-in suppressions for the sanitizer build: system libraries that the
// window pulls in keep allocations of their own that LeakSanitizer cannot see freed. D-Bus,
// which SDL starts for the desktop, leaves a buffer behind now and then, depending on how
// far its connection got before the program ended. Leaks in our own code still count.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

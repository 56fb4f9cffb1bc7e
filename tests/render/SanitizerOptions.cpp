// Leak checking is off for the drawing tests only: Mesa's llvmpipe keeps worker threads and
// allocations until the process ends, and LeakSanitizer either reports them or crashes walking
// those threads. Address and undefined-behaviour checks stay on; the parsers' leaks are checked
// by the fuzz drivers, which draw nothing.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

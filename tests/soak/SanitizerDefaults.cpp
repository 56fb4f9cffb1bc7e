// Built into every program of this folder, so running one by hand behaves as under ctest. The
// offscreen renderer loads Mesa and SDL's drivers; where a driver keeps process-lifetime
// allocations, they are suppressed by library, so leaks of our own code still fail the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:libglapi\n"
           "leak:libLLVM\n"
           "leak:swrast\n"
           "leak:libdrm\n"
           "leak:libSDL2\n"
           "leak:libX11\n"
           "leak:libxcb\n";
}

#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to quit: the handler only records the signal, and the
// main loop reads it once a frame and leaves the way the close button does, so the game saves
// before the process ends. The handlers are one-shot: a second signal while the game is saving
// ends the process at once with the default action.
//
// install() replaces SDL's own handlers (which would turn two of the three into a window event
// that a headless run never reads); call it before SDL is initialised. Main thread only.
namespace rv {

class QuitSignals {
public:
    static void install();
    // The signal number received since install(), or 0.
    static int received();
    // "SIGTERM", "SIGINT" or "SIGHUP" (else "signal").
    static const char* name(int signal);
    // The exit status for a run stopped by `signal`: 128 + its number, as a shell reports it.
    static int exitStatus(int signal) { return 128 + signal; }
};

}  // namespace rv

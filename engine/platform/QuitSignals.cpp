#include "engine/platform/QuitSignals.h"

#include <SDL_hints.h>

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace rv {
namespace {
// Written by the handler, read by the loop: the one kind of variable a handler may touch.
volatile std::sig_atomic_t g_received = 0;

extern "C" void onQuitSignal(int signal) { g_received = signal; }
}  // namespace

void QuitSignals::install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep a signal from failing a file write half way; the one-shot
    // handler leaves a second signal its default, fatal action.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

const char* QuitSignals::name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "signal";
    }
}

int QuitSignals::received() { return int(g_received); }

}  // namespace rv

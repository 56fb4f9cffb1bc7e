// The game's entry as the engine's host sees it: one log line, then the application delegate.
#include "AppDelegate.h"
#include "engine/base/Log.h"

rv::Application* rv::createApplication() {
    rv::logD("main", "Ruvanta native entry: creating the application delegate");
    return new AppDelegate();
}

// The game's entry as the engine's host sees it: its name, options and data folder before the
// command line is read; then one log line and the application delegate.
#include "AppDelegate.h"
#include "engine/base/Log.h"

void rv::declareApplication() { AppDelegate::declare(); }

rv::Application* rv::createApplication() {
    rv::logD("main", "Ruvanta native entry: creating the application delegate");
    return new AppDelegate();
}

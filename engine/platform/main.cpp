// The process entry: parse the command line, make the game's application, run it.
#include <cstdio>
#include <memory>

#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"

int main(int argc, char** argv) {
    rv::CommandLine::Result parsed = rv::CommandLine::parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return rv::CommandLine::kUsageExitCode;
    }
    if (parsed.options.help) {
        std::fputs(rv::CommandLine::helpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(rv::CommandLine::versionText().c_str(), stdout);
        return 0;
    }
    std::unique_ptr<rv::Application> app(rv::createApplication());
    if (!app) {
        std::fprintf(stderr, "ruvanta: the game did not create its application\n");
        return 1;
    }
    app->setLaunchOptions(parsed.options);
    return app->run();
}

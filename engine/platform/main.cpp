// The process entry: let the application name itself and add its options, parse the command
// line, make the application, run it.
#include <cstdio>
#include <memory>

#include "engine/base/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"

int main(int argc, char** argv) {
    rv::declareApplication();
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
    // The trace opens before the application's entry point runs, so that its one log line is
    // traced like every other. A trace file that cannot be made is a bad value like any other.
    if (!parsed.options.tracePath.empty() && !rv::Trace::open(parsed.options.tracePath))
        return rv::CommandLine::kUsageExitCode;
    std::unique_ptr<rv::Application> app(rv::createApplication());
    if (!app) {
        std::fprintf(stderr, "%s: the application was not created\n", rv::CommandLine::programName().c_str());
        return 1;
    }
    app->setLaunchOptions(parsed.options);
    return app->run();
}

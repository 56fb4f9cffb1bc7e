// The process entry: let the application name itself and add its options, parse the command
// line, make the application, run it.
#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Images and their device copies are megabytes each and come and go with the screens. By
    // default glibc raises its mmap threshold after the first such block is freed, and from then
    // on serves them from the heap, which is rarely handed back: the resident size would keep the
    // largest screen ever shown. A fixed threshold returns every freed image to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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

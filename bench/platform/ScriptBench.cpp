// Cost of the script runner handing out touch ids: one frame of N tap points (N / 8 lines of the
// widest tap, all due at once, so every id is taken while the next is picked), against a script
// that also names N ids of its own, which the runner must step around. The time per point should
// stay flat as N grows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/ScriptHost.h"
#include "engine/platform/ScriptParser.h"
#include "engine/platform/ScriptRunner.h"

namespace {

class NullHost : public rv::ScriptHost {
public:
    void touchesBegan(const TouchList& t) override { began += t.size(); }
    void touchesMoved(const TouchList&) override {}
    void touchesEnded(const TouchList&) override {}
    void touchesCancelled(const TouchList&) override {}
    void background() override {}
    void foreground() override {}
    void screenshot(const std::string&) override {}
    void dump(const std::string&) override {}
    void quit() override {}
    void key(rv::EventKey::Device, const std::string&, bool) override {}
    size_t began = 0;
};

std::string tapScript(int points, bool withOwnIds) {
    std::string s;
    if (withOwnIds)
        for (int id = 0; id < points; id += 2) s += "down " + std::to_string(id) + " 1 1\n";
    for (int done = 0; done < points; done += 8) {
        s += "tap";
        for (int i = 0; i < 8; ++i) s += " 10 20";
        s += '\n';
    }
    return s;
}

void run(benchmark::State& state, bool withOwnIds) {
    const int points = int(state.range(0));
    const rv::ScriptParser::Result parsed = rv::ScriptParser::parse(tapScript(points, withOwnIds));
    if (!parsed.ok()) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    NullHost host;
    for (auto _ : state) {
        rv::ScriptRunner runner(parsed.commands, host);
        runner.step(0.0);
        runner.step(1.0 / 60.0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * points);
}

void BM_ScriptTapIds(benchmark::State& state) { run(state, false); }
void BM_ScriptTapIdsAroundScriptIds(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_ScriptTapIds)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptTapIdsAroundScriptIds)->RangeMultiplier(4)->Range(64, 16384)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

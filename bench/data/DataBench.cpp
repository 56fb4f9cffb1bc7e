// What the data layer costs at launch and on every scene change: parsing the level data, and a
// save (atomic: temp file, fsync, rename) and a load of the player's file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelDataParser.h"
#include "LevelLoader.h"
#include "PlayerStats.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

// Called outside the timed loops, so disk reading is not measured. A file that cannot be opened
// gives an empty string.
std::string shippedLevelData() {
    std::ifstream in(RV_LEVEL_DATA_FILE);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_ParseLevelData(benchmark::State& state) {
    const std::string xml = shippedLevelData();
    for (auto _ : state) benchmark::DoNotOptimize(LevelDataParser::parse(xml));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_ParseLevelData)->Unit(benchmark::kMicrosecond);

// New stats and a new loader each time, so no load builds on an earlier one; constructing and
// destroying them is part of the measured time.
void BM_LoadLevelTable(benchmark::State& state) {
    const std::string xml = shippedLevelData();
    for (auto _ : state) {
        PlayerStats stats;
        LevelLoader loader;
        benchmark::DoNotOptimize(loader.loadFromText(xml, stats));
    }
}
BENCHMARK(BM_LoadLevelTable)->Unit(benchmark::kMicrosecond);

// Points the shared FileUtils at a fresh temporary folder, which keeps the benchmark's saves away
// from a real one. The folder goes with the object, so it must outlive every save and load.
class SaveDir {
public:
    SaveDir() {
        // A writable array, since mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/rv_bench_XXXXXX";
        _dir = mkdtemp(tmpl);
        rv::FileUtils::getInstance()->setWritablePath(_dir);
    }
    ~SaveDir() { std::filesystem::remove_all(_dir); }

private:
    std::string _dir;
};

void BM_SavePlayerData(benchmark::State& state) {
    SaveDir dir;
    PlayerStats stats;
    // A fixed time keeps the clock from varying what is saved.
    stats.setClock([] { return int64_t(1710072000); });
    for (auto _ : state) stats.UpdatePlayerData();
}
BENCHMARK(BM_SavePlayerData)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerData(benchmark::State& state) {
    SaveDir dir;
    PlayerStats stats;
    stats.setClock([] { return int64_t(1710072000); });
    // Writes the file that the timed loads read.
    stats.UpdatePlayerData();
    for (auto _ : state) stats.LoadPlayerData();
}
BENCHMARK(BM_LoadPlayerData)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rv::setLogQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

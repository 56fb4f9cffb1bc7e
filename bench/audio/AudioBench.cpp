// The per-frame cost of the audio service after N tracked effects that were started and never
// stopped (as the game does with coin, strike and treasure sounds), on a frame where the music
// volume changed (the slider moving: update() walks the tracked instances) and on an ordinary
// frame (no walk). The goal is the same cost after 10,000 such effects as after 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BankWriter.h"
#include "FMODWrapper.h"
#include "GameLayer.h"
#include "PlayerStats.h"
#include "SoundEvents.h"
#include "audio/BankReader.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

std::shared_ptr<rvaudio::Sound> tone(double seconds, bool loop) {
    auto s = std::make_shared<rvaudio::Sound>();
    s->loop = loop;
    s->samples.resize(size_t(seconds * s->sampleRate));
    for (size_t i = 0; i < s->samples.size(); ++i) s->samples[i] = (i / 40) % 2 ? 6000 : -6000;
    return s;
}

void writeBanks(const std::filesystem::path& root) {
    const char* music = soundPath(SoundEvent::GameMusic);
    const char* strike = soundPath(SoundEvent::UserStrike);
    std::vector<rvaudio::BankEvent> events = {{rvaudio::BankWriter::guidForPath(music), tone(2.0, true)},
                                              {rvaudio::BankWriter::guidForPath(strike), tone(0.05, false)}};
    std::vector<rvaudio::BankString> strings = {{events[0].id, music}, {events[1].id, strike}};
    std::filesystem::create_directories(root / "Sound");
    auto put = [](const std::filesystem::path& p, const std::vector<uint8_t>& b) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    put(root / "Sound" / "MX_AND_SFX_MASTER_BANK.bank", rvaudio::BankWriter::writeMaster(events));
    put(root / "Sound" / "MX_AND_SFX_MASTER_BANK.bank.strings", rvaudio::BankWriter::writeStrings(strings));
}

void BM_UpdateAfterUnstoppedTrackedEffects(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / ("rv_audio_bench_" + std::to_string(::getpid()));
    writeBanks(root);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rv::FileUtils::getInstance()->setAssetRoot(root.string());
    FMODWrapper::destroyInstance();
    FMODWrapper* w = FMODWrapper::getInstance();
    w->PlayGameMusic();
    for (int64_t i = 0; i < state.range(0); ++i) w->createEventInstanceAndStart(SoundEvent::UserStrike);
    for (int frame = 0; frame < 10; ++frame) {  // every effect has ended by now
        w->setMusicVol(50);
        w->update();
    }
    const bool volumeChanges = state.range(1) != 0;
    for (auto _ : state) {
        if (volumeChanges) w->setMusicVol(50);
        w->update();
    }
    state.counters["slots"] = double(w->getEventInstances().size());
    state.counters["walked"] = double(w->getSoundingSlotCount());
    FMODWrapper::destroyInstance();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_UpdateAfterUnstoppedTrackedEffects)
    ->ArgNames({"effects", "volume_set"})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);

// What the first use of an event costs on the main thread: decoding its compressed sound from the
// generated bank. Arg 0 is the longest event (a music loop), arg 1 the shortest, arg 2 the whole bank.
void BM_DecodeGeneratedBankEvents(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(RV_SOUND_DIR) / "MX_AND_SFX_MASTER_BANK.bank", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const rvaudio::BankReader::Result bank = rvaudio::BankReader::read(bytes.data(), bytes.size());
    if (!bank.contents || bank.contents->events.empty()) {
        state.SkipWithError("no generated bank");
        return;
    }
    std::vector<std::shared_ptr<const rvaudio::Sound>> sounds;
    for (const auto& e : bank.contents->events) sounds.push_back(e.sound);
    std::sort(sounds.begin(), sounds.end(), [](const auto& a, const auto& b) { return a->frames() > b->frames(); });
    if (state.range(0) == 0) sounds.resize(1);
    if (state.range(0) == 1) sounds.erase(sounds.begin(), sounds.end() - 1);
    double seconds = 0;
    for (const auto& s : sounds) seconds += double(s->frames()) / s->sampleRate;
    for (auto _ : state)
        for (const auto& s : sounds) {
            std::string error;
            benchmark::DoNotOptimize(rvaudio::decodeSound(s, &error));
        }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_DecodeGeneratedBankEvents)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rv::setLogQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// rv_soundgen OUTDIR: synthesises every event the game plays and writes the master bank, its
// sample bank and its strings bank into OUTDIR. Same input, same bytes: the build can compare and
// skip.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "BankWriter.h"
#include "EventTable.h"
#include "VorbisEncoder.h"

namespace {

// libvorbis quality 0.4 (about 64 kbit/s for our mono 32 kHz): no difference a player hears on
// these synthesised sounds, a tenth of the PCM size.
constexpr float kVorbisQuality = 0.4f;

bool writeAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.good()) {
            std::fprintf(stderr, "rv_soundgen: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "rv_soundgen: cannot rename %s: %s\n", tmp.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string arg = argc == 2 ? argv[1] : "";
    if (arg == "-h" || arg == "--help") {
        std::printf("usage: rv_soundgen OUTDIR\nwrites MX_AND_SFX_MASTER_BANK.bank, its sample bank and its strings bank "
                    "into OUTDIR\n");
        return 0;
    }
    if (argc != 2 || arg.empty() || arg[0] == '-') {
        std::fprintf(stderr, "usage: rv_soundgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    std::vector<rvaudio::BankEvent> events;    // the master bank's: its own sounds, the others deferred
    std::vector<rvaudio::BankEvent> deferred;  // the sample bank's
    std::vector<rvaudio::BankString> strings;
    double seconds = 0;
    const std::vector<soundgen::EventSpec> table = soundgen::eventTable();
    // Each event is rendered on its own thread; the generators share nothing, so the output does
    // not depend on scheduling.
    // Each event is compressed as it is rendered: the bank is most of the game's download.
    struct Rendered {
        uint32_t frames = 0;
        std::vector<uint8_t> vorbis;
    };
    std::vector<std::future<Rendered>> rendered;
    for (size_t i = 0; i < table.size(); ++i)
        rendered.push_back(std::async(std::launch::async, [&table, i] {
            const std::vector<int16_t> pcm = soundgen::toPcm(table[i].make());
            return Rendered{uint32_t(pcm.size()), soundgen::encodeVorbis(pcm, soundgen::kRate, kVorbisQuality, int(i) + 1)};
        }));
    for (size_t i = 0; i < table.size(); ++i) {
        const soundgen::EventSpec& spec = table[i];
        auto sound = std::make_shared<rvaudio::Sound>();
        sound->sampleRate = soundgen::kRate;
        sound->loop = spec.loop;
        Rendered r = rendered[i].get();
        if (r.vorbis.empty()) {
            std::fprintf(stderr, "rv_soundgen: cannot compress %s\n", spec.path.c_str());
            return 1;
        }
        sound->encoded = std::move(r.vorbis);
        sound->encodedFrames = r.frames;
        seconds += double(r.frames) / soundgen::kRate;
        const FMOD_GUID id = rvaudio::BankWriter::guidForPath(spec.path);
        if (spec.inMasterBank) {
            events.push_back({id, std::move(sound)});
        } else {
            events.push_back({id, rvaudio::BankWriter::deferredCopy(*sound)});
            deferred.push_back({id, std::move(sound)});
        }
        strings.push_back({id, spec.path});
    }
    const std::filesystem::path bank = dir / "MX_AND_SFX_MASTER_BANK.bank";
    const std::filesystem::path sampleBank = bank.string() + rvaudio::bank::kSampleBankSuffix;
    const std::filesystem::path stringsBank = dir / "MX_AND_SFX_MASTER_BANK.bank.strings";
    // The sample bank first: a master bank never stands beside a sample bank of another build.
    if (!writeAtomically(sampleBank, rvaudio::BankWriter::writeSamples(deferred))) return 1;
    if (!writeAtomically(bank, rvaudio::BankWriter::writeMaster(events))) return 1;
    if (!writeAtomically(stringsBank, rvaudio::BankWriter::writeStrings(strings))) return 1;
    std::printf("rv_soundgen: %zu events, %.1f s of sound -> %s\n", events.size(), seconds, dir.c_str());
    return 0;
}

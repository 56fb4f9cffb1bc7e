#pragma once
// Small banks for the audio tests: square-wave events (easy to hear in a mix: every sample is
// +-amplitude) of a given length, by path.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BankWriter.h"
#include "audio/Crc32.h"

namespace audiotest {

struct FixtureEvent {
    std::string path;
    double seconds;
    bool loop = false;
    uint32_t rate = 32000;
};

// A looping music event and a short effect at another rate: the two kinds of event a bank holds.
inline const std::vector<FixtureEvent> kLoopAndEffect = {
    {"event:/MX/Level", 0.01, true},
    {"event:/SFX/HUD/RV_SFX_HUD_POS", 0.005, false, 16000},
};

inline std::shared_ptr<rvaudio::Sound> squareSound(double seconds, bool loop, uint32_t rate, int16_t amp = 8000) {
    auto s = std::make_shared<rvaudio::Sound>();
    s->sampleRate = rate;
    s->loop = loop;
    s->samples.resize(std::max<size_t>(1, size_t(seconds * rate)));
    for (size_t i = 0; i < s->samples.size(); ++i) s->samples[i] = (i / 40) % 2 ? amp : int16_t(-amp);
    return s;
}

inline std::vector<uint8_t> masterBank(const std::vector<FixtureEvent>& events) {
    std::vector<rvaudio::BankEvent> out;
    for (const FixtureEvent& e : events)
        out.push_back({rvaudio::BankWriter::guidForPath(e.path), squareSound(e.seconds, e.loop, e.rate)});
    return rvaudio::BankWriter::writeMaster(out);
}

inline std::vector<uint8_t> stringsBank(const std::vector<FixtureEvent>& events) {
    std::vector<rvaudio::BankString> out;
    for (const FixtureEvent& e : events) out.push_back({rvaudio::BankWriter::guidForPath(e.path), e.path});
    return rvaudio::BankWriter::writeStrings(out);
}

// After editing a bank's body, makes its checksum match again (to reach the checks behind it).
inline void refreshCrc(std::vector<uint8_t>& bank) {
    const uint32_t c = rvaudio::crc32(bank.data() + 24, bank.size() - 24);
    for (int i = 0; i < 4; ++i) bank[20 + size_t(i)] = uint8_t(c >> (8 * i));
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh, empty folder under the system temp dir, removed by the destructor.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : _path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace audiotest

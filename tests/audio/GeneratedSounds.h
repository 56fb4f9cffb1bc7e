#pragma once
// The sounds the build synthesised, by event path, as the runtime holds them once the master bank
// and its sample bank are both read: still compressed, straight from the files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/BankReader.h"

namespace audiotest {

inline std::vector<uint8_t> readSoundFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(RV_SOUND_DIR) / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Empty when a bank does not read.
inline std::map<std::string, std::shared_ptr<const rvaudio::Sound>> generatedSounds() {
    const auto master = readSoundFile("MX_AND_SFX_MASTER_BANK.bank");
    const auto samples = readSoundFile("MX_AND_SFX_MASTER_BANK.bank.samples");
    const auto strings = readSoundFile("MX_AND_SFX_MASTER_BANK.bank.strings");
    const auto m = rvaudio::BankReader::read(master.data(), master.size());
    const auto d = rvaudio::BankReader::read(samples.data(), samples.size());
    const auto s = rvaudio::BankReader::read(strings.data(), strings.size());
    std::map<std::string, std::shared_ptr<const rvaudio::Sound>> out;
    if (!m.contents || !d.contents || !s.contents) return out;
    for (const auto& name : s.contents->strings)
        for (const auto* bank : {&m.contents->events, &d.contents->events})
            for (const auto& e : *bank)
                if (e.id == name.id && !e.sound->deferred) out[name.path] = e.sound;
    return out;
}

}  // namespace audiotest

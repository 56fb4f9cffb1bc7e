// Fuzz target for the sound bank reader. The checksum is skipped so mutations reach the
// structural checks behind it; anything the reader accepts must survive our writer: writing
// what was read and reading it back gives the same events and paths. A compressed sound that was
// accepted is decoded too: the decoder either gives exactly the stated length or says why not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BankWriter.h"
#include "audio/BankReader.h"

namespace {

bool sameContents(const rvaudio::BankContents& a, const rvaudio::BankContents& b) {
    if (a.kind != b.kind || a.events.size() != b.events.size() || a.strings.size() != b.strings.size()) return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const auto& x = a.events[i];
        const auto& y = b.events[i];
        if (!(x.id == y.id) || x.sound->loop != y.sound->loop || x.sound->sampleRate != y.sound->sampleRate ||
            x.sound->samples != y.sound->samples || x.sound->encoded != y.sound->encoded ||
            x.sound->frames() != y.sound->frames() || x.sound->deferred != y.sound->deferred ||
            x.sound->isVorbis != y.sound->isVorbis)
            return false;
    }
    for (size_t i = 0; i < a.strings.size(); ++i)
        if (!(a.strings[i].id == b.strings[i].id) || a.strings[i].path != b.strings[i].path) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rvaudio::BankReader::Result strict = rvaudio::BankReader::read(data, size, true);
    const rvaudio::BankReader::Result r = rvaudio::BankReader::read(data, size, false);
    if (strict.contents && !r.contents) std::abort();  // the checksum can only reject more
    if (!r.contents) {
        if (r.error.empty()) std::abort();  // every rejection names its reason
        return 0;
    }
    using rvaudio::bank::Kind;
    const std::vector<uint8_t> again = r.contents->kind == Kind::Master    ? rvaudio::BankWriter::writeMaster(r.contents->events)
                                       : r.contents->kind == Kind::Samples ? rvaudio::BankWriter::writeSamples(r.contents->events)
                                                                           : rvaudio::BankWriter::writeStrings(r.contents->strings);
    const rvaudio::BankReader::Result back = rvaudio::BankReader::read(again.data(), again.size(), true);
    if (!back.contents || !sameContents(*r.contents, *back.contents)) std::abort();
    for (const rvaudio::BankEvent& e : r.contents->events) {
        if (!e.sound->isEncoded()) continue;
        std::string error;
        const auto decoded = rvaudio::decodeSound(e.sound, &error);
        if (decoded ? decoded->samples.size() != e.sound->frames() : error.empty()) std::abort();
    }
    return 0;
}

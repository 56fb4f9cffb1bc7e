#pragma once
// Builds bank files in memory, in the layout the runtime's BankReader reads: a build tool's job
// (the sound tool writes the game's banks with it, tests and benchmarks their fixtures), so it
// lives with the tools and not in the runtime library. It needs only the bank format's headers.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/BankContents.h"

namespace rvaudio {

class BankWriter {
public:
    // A master bank of `events` (identifiers, loop flags, rates, samples), in the given order. An
    // event whose sound is `deferred` is written as one whose data is in the sample bank.
    static std::vector<uint8_t> writeMaster(const std::vector<BankEvent>& events);
    // The sample bank holding the data of the events a master bank deferred (none deferred here).
    static std::vector<uint8_t> writeSamples(const std::vector<BankEvent>& events);
    // The form `sound` takes in a master bank that leaves its data to the sample bank.
    static std::shared_ptr<Sound> deferredCopy(const Sound& sound);
    // A strings bank mapping each path to its identifier, in the given order.
    static std::vector<uint8_t> writeStrings(const std::vector<BankString>& strings);

    // The identifier the tool gives an event path: two 64-bit FNV-1a hashes of the path, so the
    // same path always gets the same identifier. Never all zero.
    static FMOD_GUID guidForPath(const std::string& path);
};

}  // namespace rvaudio

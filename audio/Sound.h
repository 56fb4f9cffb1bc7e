#pragma once
// The sound data of one event: mono 16-bit samples at their own rate. Shared (read-only) between
// the bank that loaded it and every voice playing it, so a voice never outlives its samples.
#include <cstdint>
#include <vector>

namespace rvaudio {

struct Sound {
    uint32_t sampleRate = 32000;
    bool loop = false;  // plays from the start again at the end, with no gap
    std::vector<int16_t> samples;
};

}  // namespace rvaudio

#pragma once
// Drives a libFuzzer target (LLVMFuzzerTestOneInput, linked in from tests/fuzz/X_fuzz.cpp) in the
// ordinary sanitizer build, where libFuzzer is not available: the seed corpus first, then seeded
// mutations of the seeds, every input expected to return 0. The random engine is the caller's and
// seeded, so a failure names the mutation number that reproduces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace rv::test {

// One kind of edit the mutator may make. A driver lists the kinds it wants; the position in that
// list decides which random draw picks which kind, so reordering it changes every mutation.
enum class FuzzEdit {
    Overwrite,    // one byte becomes a random byte
    InsertByte,   // a random byte is inserted
    InsertToken,  // one of the driver's tokens is inserted
    Erase,        // a run of 1..maxErase bytes is removed
    Copy,         // a run of 1..maxCopy bytes is copied to a random place
    Truncate,     // the input is cut short
};

// Mutates text inputs with 1 to 8 edits each. Tokens are pieces of the target's format, so the
// mutants get past the first syntax check; an empty token stands for one NUL byte. `tokens` is not
// owned: it views a table that outlives the mutator (a static array in the driver file).
struct FuzzMutator {
    std::vector<FuzzEdit> edits;
    std::span<const char* const> tokens;
    size_t maxErase = 16;
    size_t maxCopy = 64;

    std::string operator()(const std::string& seed, std::mt19937& rng) const {
        std::string s = seed;
        const int count = 1 + int(rng() % 8);
        for (int i = 0; i < count; ++i) {
            const size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
            switch (edits[rng() % edits.size()]) {
                case FuzzEdit::Overwrite:
                    if (!s.empty()) s[rng() % s.size()] = char(rng() % 256);
                    break;
                case FuzzEdit::InsertByte: s.insert(pos, 1, char(rng() % 256)); break;
                case FuzzEdit::InsertToken: {
                    const char* token = tokens[rng() % tokens.size()];
                    s.insert(pos, token, *token ? std::char_traits<char>::length(token) : 1);
                    break;
                }
                case FuzzEdit::Erase:
                    if (pos < s.size()) s.erase(pos, 1 + rng() % maxErase);
                    break;
                case FuzzEdit::Copy:
                    // The piece is drawn before its destination, in two statements: as two
                    // arguments of one call their order would be up to the compiler.
                    if (pos < s.size()) {
                        const std::string piece = s.substr(pos, 1 + rng() % maxCopy);
                        s.insert(rng() % (s.size() + 1), piece);
                    }
                    break;
                case FuzzEdit::Truncate: s.resize(pos); break;
            }
        }
        return s;
    }
};

// Every regular file in `dir`, read whole, sorted by content so the order (and with it every
// seeded mutation) does not depend on the file system.
inline std::vector<std::string> loadFuzzSeeds(const std::string& dir) {
    std::vector<std::string> seeds;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        seeds.push_back(ss.str());
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

inline int feedFuzzTarget(const std::string& input) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// How each mutant picks the seed it starts from.
enum class SeedPick {
    Random,      // a draw from the engine, before the mutation's own draws
    RoundRobin,  // mutation i starts from seed i % seeds.size()
};

// Feeds every seed, then `mutations` mutants, each expected to return 0. `seeds` must not be empty.
inline void feedSeedsAndMutations(const std::vector<std::string>& seeds, const FuzzMutator& mutate,
                                  std::mt19937& rng, int mutations, SeedPick pick) {
    for (size_t k = 0; k < seeds.size(); ++k) EXPECT_EQ(feedFuzzTarget(seeds[k]), 0) << "seed " << k;
    for (int i = 0; i < mutations; ++i) {
        const size_t from = pick == SeedPick::Random ? rng() % seeds.size() : size_t(i) % seeds.size();
        EXPECT_EQ(feedFuzzTarget(mutate(seeds[from], rng)), 0) << "mutation " << i;
    }
}

}  // namespace rv::test

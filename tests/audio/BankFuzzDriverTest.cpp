// Runs the bank fuzz target without libFuzzer: the seed corpus, then seeded mutations of it, so
// the ordinary sanitizer build feeds the reader hostile input at every test run. Half of the
// mutants get their size field repaired so they reach the checks past the header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "audio/BankReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> loadSeeds() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(RV_FUZZ_CORPUS_DIR))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

std::vector<uint8_t> mutate(std::vector<uint8_t> s, std::mt19937& rng) {
    const int edits = 1 + int(rng() % 6);
    for (int i = 0; i < edits; ++i) {
        const size_t pos = s.empty() ? 0 : rng() % s.size();
        switch (rng() % 6) {
            case 0:
                if (!s.empty()) s[pos] = uint8_t(rng());
                break;
            case 1: s.insert(s.begin() + long(pos), uint8_t(rng())); break;
            case 2:
                if (!s.empty()) s.erase(s.begin() + long(pos), s.begin() + long(std::min(s.size(), pos + 1 + rng() % 8)));
                break;
            case 3: s.resize(pos); break;
            case 4:  // an extreme little-endian word somewhere: counts, offsets and lengths
                if (s.size() >= 4) {
                    const uint32_t words[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF, 0x10000, 24};
                    const uint32_t w = words[rng() % std::size(words)];
                    const size_t at = rng() % (s.size() - 3);
                    for (int k = 0; k < 4; ++k) s[at + size_t(k)] = uint8_t(w >> (8 * k));
                }
                break;
            case 5:
                if (!s.empty()) s[pos] ^= uint8_t(1u << (rng() % 8));
                break;
        }
    }
    if (rng() % 2 && s.size() >= 12) {
        const uint32_t n = uint32_t(s.size());
        for (int k = 0; k < 4; ++k) s[8 + size_t(k)] = uint8_t(n >> (8 * k));
    }
    return s;
}

TEST(BankFuzzDriver, SeedsAreValidBanks) {
    const auto seeds = loadSeeds();
    ASSERT_GE(seeds.size(), 3u);
    for (const auto& s : seeds) {
        EXPECT_TRUE(rvaudio::BankReader::read(s.data(), s.size()).contents);
        EXPECT_EQ(LLVMFuzzerTestOneInput(s.data(), s.size()), 0);
    }
}

TEST(BankFuzzDriver, SurvivesThousandsOfMutations) {
    const auto seeds = loadSeeds();
    std::mt19937 rng(20240611);
    int pastHeader = 0;
    for (int i = 0; i < 4000; ++i) {
        const auto input = mutate(seeds[size_t(i) % seeds.size()], rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        const auto r = rvaudio::BankReader::read(input.data(), input.size(), false);
        pastHeader += r.contents || r.error.rfind("event", 0) == 0 || r.error.rfind("string", 0) == 0;
    }
    // The mutations must exercise the entry checks, not only the header ones.
    EXPECT_GT(pastHeader, 200);
}

}  // namespace

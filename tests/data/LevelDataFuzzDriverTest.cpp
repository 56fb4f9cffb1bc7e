// Runs the level data fuzz target without libFuzzer: the seed corpus, then seeded mutations of it,
// so every sanitizer test run throws hostile level files at the parser and a failure reproduces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> loadSeeds() {
    std::vector<std::string> seeds;
    for (const auto& e : std::filesystem::directory_iterator(RV_LEVELDATA_CORPUS_DIR)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        seeds.push_back(s.str());
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

int feed(const std::string& input) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Pieces that steer mutations into the level rules rather than the XML lexer.
const char* const kTokens[] = {
    ",", ",,", " ", "\n", "-", "+", "0", "1", "7", "2147483648", "-2147483649", "99999999999999999999",
    "<ROW>1,1,1,1,1,1,1</ROW>", "<PT>0,0,0,0,0,0,1</PT>", "<ROW/>", "<PT></PT>", "<LEVEL placed=\"1\"/>",
    "<DifficultyGroup/>", "</DifficultyGroup><DifficultyGroup>", " placed=\"1\"", " interactive=\"40\"",
    " doubletaps=\"-3\"", " perfecttreasures=\"3\"", " piece2=\"4\"", "DifficultyLevels=\"2147483647\"",
    "&#44;", "<![CDATA[1,2]]>", "<!-- -->", "\xff",
};

std::string mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    const int edits = 1 + int(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        const size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 5) {
            case 0:
                if (!s.empty()) s[rng() % s.size()] = char(rng() % 256);
                break;
            case 1: s.insert(pos, kTokens[rng() % std::size(kTokens)]); break;
            case 2:
                if (pos < s.size()) s.erase(pos, 1 + rng() % 24);
                break;
            case 3:
                if (pos < s.size()) {
                    const std::string piece = s.substr(pos, 1 + rng() % 200);
                    s.insert(rng() % (s.size() + 1), piece);
                }
                break;
            case 4: s.resize(pos); break;
        }
    }
    return s;
}

TEST(LevelDataFuzzDriver, SeedsAndMutationsAreHarmless) {
    const std::vector<std::string> seeds = loadSeeds();
    ASSERT_GE(seeds.size(), 3u);
    for (const std::string& seed : seeds) EXPECT_EQ(feed(seed), 0);
    std::mt19937 rng(20240611);
    for (int i = 0; i < 20000; ++i) EXPECT_EQ(feed(mutate(seeds[size_t(i) % seeds.size()], rng)), 0) << i;
}

}  // namespace

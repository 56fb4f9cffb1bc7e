// Runs one of the render parsers' fuzz targets without libFuzzer (the build compiles this file once
// per target): its seed corpus, then seeded mutations of it, so every sanitizer test run feeds the
// parser hostile input and a failure reproduces.
#include <gtest/gtest.h>

#include <algorithm>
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
    for (const auto& e : std::filesystem::directory_iterator(RV_FUZZ_CORPUS_DIR)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        seeds.push_back(ss.str());
    }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

int feed(const std::string& s) { return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// Pieces the three formats are made of, so mutations reach past the first syntax check.
const char* const kTokens[] = {"{", "}", ",", "{{", "}}", "-", ".", "1e30", "nan", "-1", "<real>", "</real>",
                               "<integer>", "</integer>", "<key>", "</key>", "<string>", "</string>", "<true/>",
                               "<dict>", "</dict>", "=", "\"", "\r\n", "\n", " id=", " x=", " width=-",
                               "char ", "kerning ", "page ", "common ", "9999999999", "\xff\xfe"};

std::string mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    int edits = 1 + int(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 5) {
            case 0:
                if (!s.empty()) s[rng() % s.size()] = char(rng() % 256);
                break;
            case 1: s.insert(pos, kTokens[rng() % std::size(kTokens)]); break;
            case 2:
                if (pos < s.size()) s.erase(pos, 1 + rng() % 16);
                break;
            case 3:
                if (pos < s.size()) s.insert(rng() % (s.size() + 1), s.substr(pos, 1 + rng() % 64));
                break;
            case 4: s.resize(pos); break;
        }
    }
    return s;
}

TEST(RenderParserFuzzDriver, SeedsAndMutationsPassTheTarget) {
    const auto seeds = loadSeeds();
    ASSERT_FALSE(seeds.empty()) << RV_FUZZ_CORPUS_DIR;
    for (const auto& s : seeds) EXPECT_EQ(feed(s), 0);
    std::mt19937 rng(7100);
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(feed(mutate(seeds[rng() % seeds.size()], rng)), 0) << "mutation " << i;
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(rng() % 256);
    EXPECT_EQ(feed(noise), 0);
    EXPECT_EQ(feed(""), 0);
}

}  // namespace

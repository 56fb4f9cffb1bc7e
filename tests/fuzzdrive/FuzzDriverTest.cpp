// Runs the script or save-file fuzz target without libFuzzer (the build compiles this file once
// per target): the seed corpus, then seeded mutations of it, so every sanitizer test run feeds
// the reader hostile input and a failure reproduces from the mutation number.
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

// Pieces both formats are made of, so mutations get past the first word or tag.
const char* const kTokens[] = {"\n", "\r\n", " ", "\t", "#", "wait ", "at ", "tap ", "tap-cell ", "down ", "move ",
                               "up ", "cancel ", "background", "foreground", "screenshot ", "dump ", "quit",
                               "-1", "1e308", "1e309", "nan", "inf", "0x10", "9223372036854775808", ".5", "\0",
                               "<dict>", "</dict>", "<key>", "</key>", "<integer>", "</integer>", "<string>",
                               "</string>", "<true/>", "<false/>", "<real>", "</real>", "<array>", "idol3",
                               "monkeyTimestamp", "numberOfCoinsCollected", "\xff\xfe"};

std::string mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    int edits = 1 + int(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 5) {
            case 0:
                if (!s.empty()) s[rng() % s.size()] = char(rng() % 256);
                break;
            case 1: {
                const char* token = kTokens[rng() % std::size(kTokens)];
                s.insert(pos, token, *token ? std::char_traits<char>::length(token) : 1);
                break;
            }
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

TEST(FuzzDriver, SeedsAndMutationsPassTheTarget) {
    const auto seeds = loadSeeds();
    ASSERT_GE(seeds.size(), 3u) << RV_FUZZ_CORPUS_DIR;
    for (const auto& s : seeds) EXPECT_EQ(feed(s), 0);
    std::mt19937 rng(5150);
    for (int i = 0; i < 1500; ++i) EXPECT_EQ(feed(mutate(seeds[rng() % seeds.size()], rng)), 0) << "mutation " << i;
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(rng() % 256);
    EXPECT_EQ(feed(noise), 0);
    EXPECT_EQ(feed(""), 0);
}

}  // namespace

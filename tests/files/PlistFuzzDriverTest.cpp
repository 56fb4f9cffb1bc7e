// Runs the plist fuzz target without libFuzzer: the seed corpus, then mutations of it, so the
// ordinary sanitizer build exercises the reader on hostile input at every test run. The
// mutations are seeded, so a failure reproduces.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/Python.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace rv {
namespace {

std::vector<std::string> loadSeeds() {
    std::vector<std::string> seeds;
    for (const auto& e : std::filesystem::directory_iterator(RV_PLIST_CORPUS_DIR))
        if (e.is_regular_file()) seeds.push_back(test::readFile(e.path().string()));
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

int feed(const std::string& input) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Pieces that steer mutations into the reader's interesting paths rather than the XML lexer.
const char* const kTokens[] = {
    "<dict>", "</dict>", "<key>", "</key>", "<array>", "</array>", "<string>", "</string>", "<integer>",
    "</integer>", "<real>", "</real>", "<true/>", "<false/>", "<data>", "</data>", "<date>", "<string/>",
    "<dict/>", "&amp;", "&#0;", "&#xFFFE;", "&#13;", "<![CDATA[", "]]>", "<!--", "-->", "0x", "-", "1e999",
    "9223372036854775808", "nan", "=", "\xff", "\r\n",
};

std::string mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    int edits = 1 + int(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
            case 0:
                if (!s.empty()) s[rng() % s.size()] = char(rng() % 256);
                break;
            case 1: s.insert(pos, 1, char(rng() % 256)); break;
            case 2:
                if (pos < s.size()) s.erase(pos, 1 + rng() % 16);
                break;
            case 3: s.insert(pos, kTokens[rng() % std::size(kTokens)]); break;
            case 4:
                if (pos < s.size()) {
                    std::string piece = s.substr(pos, 1 + rng() % 64);
                    s.insert(rng() % (s.size() + 1), piece);
                }
                break;
            case 5: s.resize(pos); break;
        }
    }
    return s;
}

TEST(PlistFuzzDriver, SeedsAndMutationsPassTheTarget) {
    const auto seeds = loadSeeds();
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& s : seeds) EXPECT_EQ(feed(s), 0);

    std::mt19937 rng(20240229);
    for (int i = 0; i < 2000; ++i) {
        std::string input = mutate(seeds[rng() % seeds.size()], rng);
        EXPECT_EQ(feed(input), 0) << "mutation " << i;
    }
    // Pathological shapes the mutator rarely builds.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    EXPECT_EQ(feed(deep), 0);
    std::string wide = "<plist><array>";
    for (int i = 0; i < 20000; ++i) wide += "<dict/>";
    EXPECT_EQ(feed(wide + "</array></plist>"), 0);
}

}  // namespace
}  // namespace rv

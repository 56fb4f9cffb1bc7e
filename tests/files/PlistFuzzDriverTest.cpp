// Runs the plist fuzz target without libFuzzer: the seed corpus, then mutations of it, so the
// ordinary sanitizer build exercises the reader on hostile input at every test run. The
// mutations are seeded, so a failure reproduces.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/FuzzDriver.h"

namespace rv {
namespace {

using test::FuzzEdit;

// Pieces that steer mutations into the reader's interesting paths rather than the XML lexer.
const char* const kTokens[] = {
    "<dict>", "</dict>", "<key>", "</key>", "<array>", "</array>", "<string>", "</string>", "<integer>",
    "</integer>", "<real>", "</real>", "<true/>", "<false/>", "<data>", "</data>", "<date>", "<string/>",
    "<dict/>", "&amp;", "&#0;", "&#xFFFE;", "&#13;", "<![CDATA[", "]]>", "<!--", "-->", "0x", "-", "1e999",
    "9223372036854775808", "nan", "=", "\xff", "\r\n",
};

TEST(PlistFuzzDriver, SeedsAndMutationsPassTheTarget) {
    const auto seeds = test::loadFuzzSeeds(RV_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u);
    const test::FuzzMutator mutate{.edits = {FuzzEdit::Overwrite, FuzzEdit::InsertByte, FuzzEdit::Erase,
                                             FuzzEdit::InsertToken, FuzzEdit::Copy, FuzzEdit::Truncate},
                                   .tokens = kTokens};
    std::mt19937 rng(20240229);
    test::feedSeedsAndMutations(seeds, mutate, rng, 2000, test::SeedPick::Random);

    // Pathological shapes the mutator rarely builds.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    EXPECT_EQ(test::feedFuzzTarget(deep), 0);
    std::string wide = "<plist><array>";
    for (int i = 0; i < 20000; ++i) wide += "<dict/>";
    EXPECT_EQ(test::feedFuzzTarget(wide + "</array></plist>"), 0);
}

}  // namespace
}  // namespace rv

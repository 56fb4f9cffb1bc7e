// Runs the script, save-file or settings-file fuzz target without libFuzzer (the build compiles this file
// once per target): the seed corpus, then seeded mutations of it, so every sanitizer test run feeds the
// reader hostile input and a failure reproduces from the mutation number.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/FuzzDriver.h"

namespace {

using rv::test::FuzzEdit;

// Pieces both formats are made of, so mutations get past the first word or tag; "" is a NUL.
const char* const kTokens[] = {"\n",
                               "\r\n",
                               " ",
                               "\t",
                               "#",
                               "wait ",
                               "at ",
                               "tap ",
                               "tap-cell ",
                               "down ",
                               "move ",
                               "up ",
                               "cancel ",
                               "background",
                               "foreground",
                               "screenshot ",
                               "dump ",
                               "quit",
                               "-1",
                               "1e308",
                               "1e309",
                               "nan",
                               "inf",
                               "0x10",
                               "9223372036854775808",
                               ".5",
                               "",
                               "<dict>",
                               "</dict>",
                               "<key>",
                               "</key>",
                               "<integer>",
                               "</integer>",
                               "<string>",
                               "</string>",
                               "<true/>",
                               "<false/>",
                               "<real>",
                               "</real>",
                               "<array>",
                               "idol3",
                               "monkeyTimestamp",
                               "numberOfCoinsCollected",
                               "reducedMotion",
                               "pairWindowMs",
                               "\xff\xfe"};

TEST(FuzzDriver, SeedsAndMutationsPassTheTarget) {
    const auto seeds = rv::test::loadFuzzSeeds(RV_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u) << RV_FUZZ_CORPUS_DIR;
    const rv::test::FuzzMutator mutate{.edits = {FuzzEdit::Overwrite, FuzzEdit::InsertToken, FuzzEdit::Erase,
                                                 FuzzEdit::Copy, FuzzEdit::Truncate},
                                       .tokens = kTokens};
    std::mt19937 rng(5150);
    rv::test::feedSeedsAndMutations(seeds, mutate, rng, 1500, rv::test::SeedPick::Random);
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(rng() % 256);
    EXPECT_EQ(rv::test::feedFuzzTarget(noise), 0);
    EXPECT_EQ(rv::test::feedFuzzTarget(""), 0);
}

}  // namespace

// Runs one of the render parsers' fuzz targets without libFuzzer (the build compiles this file once
// per target): its seed corpus, then seeded mutations of it, so every sanitizer test run feeds the
// parser hostile input and a failure reproduces.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/FuzzDriver.h"

namespace {

using rv::test::FuzzEdit;

// Pieces the formats are made of, so mutations reach past the first syntax check (the image
// seeds' own chunk names and magic numbers are spliced by the copy edits).
const char* const kTokens[] = {"{", "}", ",", "{{", "}}", "-", ".", "1e30", "nan", "-1", "<real>", "</real>",
                               "<integer>", "</integer>", "<key>", "</key>", "<string>", "</string>", "<true/>",
                               "<dict>", "</dict>", "=", "\"", "\r\n", "\n", " id=", " x=", " width=-",
                               "char ", "kerning ", "page ", "common ", "9999999999", "\xff\xfe", "IDAT", "tRNS", "VP8L",
                               "VP8 ", "ALPH", "RIFF", "\xff\xff\xff\x7f"};

TEST(RenderParserFuzzDriver, SeedsAndMutationsPassTheTarget) {
    const auto seeds = rv::test::loadFuzzSeeds(RV_FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty()) << RV_FUZZ_CORPUS_DIR;
    const rv::test::FuzzMutator mutate{
        .edits = {FuzzEdit::Overwrite, FuzzEdit::InsertToken, FuzzEdit::Erase, FuzzEdit::Copy, FuzzEdit::Truncate},
        .tokens = kTokens};
    std::mt19937 rng(7100);
    rv::test::feedSeedsAndMutations(seeds, mutate, rng, 2000, rv::test::SeedPick::Random);
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(rng() % 256);
    EXPECT_EQ(rv::test::feedFuzzTarget(noise), 0);
    EXPECT_EQ(rv::test::feedFuzzTarget(""), 0);
}

}  // namespace

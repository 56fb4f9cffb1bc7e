// Runs the level data fuzz target without libFuzzer: the seed corpus, then seeded mutations of it,
// so every sanitizer test run throws hostile level files at the parser and a failure reproduces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/FuzzDriver.h"

namespace {

using rv::test::FuzzEdit;

// Pieces that steer mutations into the level rules rather than the XML lexer.
const char* const kTokens[] = {
    ",", ",,", " ", "\n", "-", "+", "0", "1", "7", "2147483648", "-2147483649", "99999999999999999999",
    "<ROW>1,1,1,1,1,1,1</ROW>", "<PT>0,0,0,0,0,0,1</PT>", "<ROW/>", "<PT></PT>", "<LEVEL placed=\"1\"/>",
    "<DifficultyGroup/>", "</DifficultyGroup><DifficultyGroup>", " placed=\"1\"", " interactive=\"40\"",
    " doubletaps=\"-3\"", " perfecttreasures=\"3\"", " piece2=\"4\"", "DifficultyLevels=\"2147483647\"",
    "&#44;", "<![CDATA[1,2]]>", "<!-- -->", "\xff",
};

TEST(LevelDataFuzzDriver, SeedsAndMutationsAreHarmless) {
    const std::vector<std::string> seeds = rv::test::loadFuzzSeeds(RV_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u);
    // Longer erasures and copies than the other drivers: a level file is mostly long rows.
    const rv::test::FuzzMutator mutate{
        .edits = {FuzzEdit::Overwrite, FuzzEdit::InsertToken, FuzzEdit::Erase, FuzzEdit::Copy, FuzzEdit::Truncate},
        .tokens = kTokens,
        .maxErase = 24,
        .maxCopy = 200};
    std::mt19937 rng(20240611);
    rv::test::feedSeedsAndMutations(seeds, mutate, rng, 20000, rv::test::SeedPick::RoundRobin);
}

}  // namespace

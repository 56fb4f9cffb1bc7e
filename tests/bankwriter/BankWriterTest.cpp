// The writer's banks, read back by the runtime's reader: events with their identifiers, loop
// flags, rates and samples, and the strings bank's paths, in the order given.
#include "BankWriter.h"

#include <gtest/gtest.h>

#include "audio/BankFixtures.h"
#include "audio/BankReader.h"

using rvaudio::BankReader;
using namespace audiotest;

namespace {

TEST(BankWriter, WritesWhatTheReaderReadsBack) {
    const auto master = masterBank(kLoopAndEffect);
    BankReader::Result r = BankReader::read(master.data(), master.size());
    ASSERT_TRUE(r.contents) << r.error;
    ASSERT_EQ(r.contents->events.size(), 2u);
    EXPECT_EQ(r.contents->kind, rvaudio::bank::Kind::Master);
    EXPECT_EQ(r.contents->events[0].id, rvaudio::BankWriter::guidForPath("event:/MX/Level"));
    EXPECT_TRUE(r.contents->events[0].sound->loop);
    EXPECT_FALSE(r.contents->events[1].sound->loop);
    EXPECT_EQ(r.contents->events[1].sound->sampleRate, 16000u);
    EXPECT_EQ(r.contents->events[0].sound->samples, squareSound(0.01, true, 32000)->samples);

    const auto strings = stringsBank(kLoopAndEffect);
    r = BankReader::read(strings.data(), strings.size());
    ASSERT_TRUE(r.contents) << r.error;
    ASSERT_EQ(r.contents->strings.size(), 2u);
    EXPECT_EQ(r.contents->strings[1].path, "event:/SFX/HUD/RV_SFX_HUD_POS");
    EXPECT_EQ(r.contents->strings[1].id, rvaudio::BankWriter::guidForPath("event:/SFX/HUD/RV_SFX_HUD_POS"));
}

}  // namespace

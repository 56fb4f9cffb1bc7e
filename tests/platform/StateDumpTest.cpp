/*
 * Compares the JSON that StateDump builds with exact strings, then has Python read a written file
 * back. The engine's time and scene come first, and a game writer, registered for the whole
 * process, adds its fields to the same object. A writer that leaves its JSON unbalanced must lose
 * its own part without harming the engine's.
 */
#include "engine/platform/StateDump.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

class StateDumpTest : public ::testing::Test {
protected:
    // The writer outlives a test, so it is removed here or the next test's dump would contain its
    // fields.
    void TearDown() override { StateDump::setGameWriter(nullptr); }
};

TEST_F(StateDumpTest, EngineFieldsAloneAndWithTheGamesFields) {
    EXPECT_EQ(StateDump::build(1.5, "MainMenu"), R"({"t":1.5,"scene":"MainMenu"})");
    // An empty scene name becomes null, not an empty string.
    EXPECT_EQ(StateDump::build(0, ""), R"({"t":0,"scene":null})");
    StateDump::setGameWriter([](JsonWriter& w) {
        w.nullField("gameState").field("inputLocked", true);
        w.key("board").beginObject().field("pathIndex", 3).endObject();
    });
    EXPECT_EQ(StateDump::build(2, "GameLayer"),
              R"({"t":2,"scene":"GameLayer","gameState":null,"inputLocked":true,"board":{"pathIndex":3}})");
}

TEST_F(StateDumpTest, AnUnbalancedGameWriterCannotBreakTheJson) {
    // The object under "stats" is left open. The whole game part is dropped, "gold" included, and
    // one log line reports it.
    StateDump::setGameWriter([](JsonWriter& w) { w.key("stats").beginObject().field("gold", 1); });
    test::LogCapture log;
    EXPECT_EQ(StateDump::build(1, "GameLayer"), R"({"t":1,"scene":"GameLayer"})");
    EXPECT_EQ(log.lines.size(), 1u);
    StateDump::setGameWriter([](JsonWriter& w) { w.key("dangling"); });
    EXPECT_EQ(StateDump::build(1, "GameLayer"), R"({"t":1,"scene":"GameLayer"})");
}

TEST_F(StateDumpTest, FileLoadsInPythonJson) {
    RV_REQUIRE_PYTHON(python);
    test::TempDir dir;
    StateDump::setGameWriter([](JsonWriter& w) {
        w.key("stats").beginObject().field("numberOfCoinsCollected", 120);
        w.key("idols").beginArray();
        // The ten objects close themselves; the array and the enclosing "stats" are closed after
        // the loop.
        for (int i = 0; i < 10; ++i) w.beginObject().field("id", i).field("active", i % 2 == 0).endObject();
        w.endArray().endObject();
    });
    // The quote and the backslash in the scene name test the escaping, and 12.25 has an exact
    // binary form.
    ASSERT_TRUE(StateDump::writeToFile(dir / "dump.json", 12.25, "Idol\"Room\\"));
    auto r = test::runPython(python, dir.path(), R"(
import json
d = json.load(open("dump.json"))
assert d["t"] == 12.25 and d["scene"] == 'Idol"Room\\', d
assert d["stats"]["numberOfCoinsCollected"] == 120
assert [i["id"] for i in d["stats"]["idols"]] == list(range(10))
print("ok")
)");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    test::LogCapture log;
    // The folder does not exist: the write must fail with false and one log line.
    EXPECT_FALSE(StateDump::writeToFile(dir / "missing/dump.json", 0, "x"));
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace rv

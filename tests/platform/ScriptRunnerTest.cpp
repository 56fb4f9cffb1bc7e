/*
 * Plays scripts through ScriptRunner against a host that only writes down what it is asked to do,
 * and compares that list with the expected one. run() parses the text, gives the commands to a
 * runner and steps it once per simulated frame at 60 frames a second; the recording host puts the
 * frame number before each call, so a comparison checks timing and order together. Commands the
 * runner skips or refuses show up as captured log lines instead, and the capture has to exist
 * before run() is called.
 */
#include "engine/platform/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/files/FileUtils.h"
#include "engine/platform/ScriptParser.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace rv {
namespace {

// Writes every host call as one line tagged with the frame it happened in.
class RecordingHost : public ScriptHost {
public:
    // run() uses this as its loop counter, so a call recorded during step() carries the number of
    // the frame being stepped.
    int frame = 0;
    std::vector<std::string> calls;
    bool hasBoard = true;

    void touchesBegan(const TouchList& t) override { record("began", t); }
    void touchesMoved(const TouchList& t) override { record("moved", t); }
    void touchesEnded(const TouchList& t) override { record("ended", t); }
    void touchesCancelled(const TouchList& t) override { record("cancelled", t); }
    void background() override { record("background"); }
    void foreground() override { record("foreground"); }
    void screenshot(const std::string& path) override { record("screenshot " + path); }
    void dump(const std::string& path) override { record("dump " + path); }
    void quit() override { record("quit"); }
    void key(EventKey::Device device, const std::string& name, bool pressed) override {
        record(std::string(EventKey::deviceName(device)) + (pressed ? " press " : " release ") + name);
    }
    // A made-up board of 7 columns and 8 rows with cells 100 wide and 50 high: cell (2, 3) is at
    // (200, 150), while (9, 9) lies outside and gives no position, as does any cell when there is
    // no board.
    std::optional<Vec2> cellCenter(int col, int row) override {
        if (!hasBoard || col < 0 || col > 6 || row < 0 || row > 7) return std::nullopt;
        return Vec2(100.f * float(col), 50.f * float(row));
    }

private:
    void record(const std::string& what) { calls.push_back(std::to_string(frame) + " " + what); }
    void record(const std::string& phase, const TouchList& touches) {
        std::ostringstream s;
        s << frame << " " << phase;
        for (const auto& [id, p] : touches) s << " " << id << "@" << p.x << "," << p.y;
        calls.push_back(s.str());
    }
};

// Runs the script headless: frame n is at clock n/60 (accumulated the way the Director adds up
// frame steps, so rounding is part of what is tested).
class ScriptRunnerTest : public ::testing::Test {
protected:
    // Runs frames 0 to frames - 1, so something due in a later frame is not seen. A script that
    // fails to parse ends only this function, not the test that called it, and leaves `finished`
    // as it was.
    void run(const std::string& script, int frames) {
        auto parsed = ScriptParser::parse(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ScriptRunner runner(parsed.commands, host);
        double clock = 0;
        for (host.frame = 0; host.frame < frames; ++host.frame) {
            runner.step(clock);
            // 1/60 has no exact binary form, so the sum may sit a hair off the time a command is
            // due; the expected frames hold only if the runner tolerates that.
            clock += 1.0 / 60.0;
        }
        finished = runner.isFinished();
    }
    RecordingHost host;
    bool finished = false;
};

// Each wait has to count from the moment the one before it was due, not from the frame that
// noticed it; otherwise small delays would pile up over the ten waits and push "b" past frame 90.
// A wait of 0 costs no frame, so "c" lands in the same one.
TEST_F(ScriptRunnerTest, WaitsAddUpOnTheScriptTimelineWithoutDrift) {
    // 0.5 s is 30 frames, 0.1 s is 6; ten waits of 0.1 land exactly on frame 30 + 60.
    std::string script = "wait 0.5\ndump a\n";
    for (int i = 0; i < 10; ++i) script += "wait 0.1\n";
    script += "dump b\nwait 0\ndump c\n";
    run(script, 200);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"30 dump a", "90 dump b", "90 dump c"}));
    EXPECT_TRUE(finished);
}

// "at 0.5" is already past at second 1, so it passes at once and leaves the timeline at 1: the
// wait of 0.25 then ends at 1.25 s, frame 75. "at 2.5" is frame 150, and what follows quit is
// dropped even though 249 more frames are stepped.
TEST_F(ScriptRunnerTest, AtWaitsForTheClockAndNeverGoesBack) {
    run("at 1\ndump one\nat 0.5\ndump still-one\nwait 0.25\ndump later\nat 2.5\nquit\ndump never\n", 400);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"60 dump one", "60 dump still-one", "75 dump later", "150 quit"}));
    EXPECT_TRUE(finished);
}

TEST_F(ScriptRunnerTest, NotFinishedWhileWaiting) {
    // 100 frames cover about 1.7 of the 10 seconds.
    run("wait 10\ndump x\n", 100);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(finished);
}

TEST_F(ScriptRunnerTest, TapBeginsOneBatchAndEndsItOneFrameLater) {
    // The two points of one tap reach the host in a single call, with ids 0 and 1, as fingers that
    // land together.
    run("wait 0.1\ntap 10 20 30 40\n", 10);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"6 began 0@10,20 1@30,40", "7 ended 0@10,20 1@30,40"}));
    EXPECT_TRUE(finished);
}

// A key goes down and comes up a frame later, as a tap does; pressed again before that, it comes
// up first, so the host never sees a key pressed twice.
TEST_F(ScriptRunnerTest, KeysArePressedAndReleasedOnTheNextFrame) {
    run("wait 0.1\nkey Return\npad a\nwait 0.05\nkey Down\nkey Down\n", 12);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"6 key press Return", "6 pad press a", "7 key release Return",
                                        "7 pad release a", "9 key press Down", "9 key release Down",
                                        "9 key press Down", "10 key release Down"}));
    EXPECT_TRUE(finished);
}

// The script holds id 0 itself, so the first tap gets 1. That touch ends in frame 1, which frees
// the id for the tap in frame 3 (0.05 s), and both taps of that frame end together in one call.
TEST_F(ScriptRunnerTest, TapIdsAvoidTouchesThatAreDownAndTheScriptsOwnIds) {
    run("down 0 5 5\ntap 1 1\nwait 0.05\ntap 2 2\ntap 3 3\nup 0 6 6\n", 10);
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "0 began 0@5,5",
                              "0 began 1@1,1",
                              "1 ended 1@1,1",
                              "3 began 1@2,2",
                              "3 began 2@3,3",  // 1 is still down in this frame
                              "3 ended 0@6,6",
                              "4 ended 1@2,2 2@3,3",
                          }));
}

TEST_F(ScriptRunnerTest, EveryTapOfAStepTakesTheNextIdTheScriptLeavesFree) {
    // The script names every even id below 200; two taps in one step share out the odd ones, and
    // the next step starts again from the smallest.
    std::string script;
    for (int id = 0; id < 200; id += 2) script += "down " + std::to_string(id) + " 0 0\n";
    std::string tap = "tap";
    for (int i = 0; i < 40; ++i) tap += " 1 1";
    // The two taps need 80 ids: the first takes 1 to 79, the second 81 to 159, all odd and below
    // 200. The wait of 0.02 s is 1.2 frames, so the last tap comes in frame 2, after frame 1 has
    // released them, and gets id 1 again.
    script += tap + "\n" + tap + "\nwait 0.02\ntap 5 5\n";
    run(script, 3);
    std::string wanted0 = "0 began", wanted1 = "0 began";
    for (int i = 0; i < 40; ++i) {
        wanted0 += " " + std::to_string(2 * i + 1) + "@1,1";
        wanted1 += " " + std::to_string(2 * (i + 40) + 1) + "@1,1";
    }
    // The hundred downs come first in the list, so only the last four calls matter. The run stops
    // after frame 2, before the final tap would end, which is why its begin is the last entry.
    const std::vector<std::string> calls(host.calls.end() - 4, host.calls.end());
    EXPECT_EQ(calls[0], wanted0);
    EXPECT_EQ(calls[1], wanted1);
    EXPECT_EQ(calls[2].substr(0, 8), "1 ended ");
    EXPECT_EQ(calls[3], "2 began 1@5,5");
}

// A cancel line has no position of its own; the host is given the last one known for the touch,
// here 4,5 from the move.
TEST_F(ScriptRunnerTest, DragAndLifeCycleCallsKeepTheirOrder) {
    run("down 3 1 2\nwait 0.05\nmove 3 4 5\nbackground\nforeground\ncancel 3\nscreenshot s.png\n", 5);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0 began 3@1,2", "3 moved 3@4,5", "3 background", "3 foreground",
                                                    "3 cancelled 3@4,5", "3 screenshot s.png"}));
}

TEST_F(ScriptRunnerTest, ImpossibleTouchSequencesAreSkippedWithALogLine) {
    // Five of the seven lines make no sense in their place: 1, 2 and 3 name touches that never
    // went down, 5 presses one that is down already, and 7 lifts one already up. The rest of the
    // script still runs.
    test::LogCapture log;
    run("move 1 1 1\nup 2 2 2\ncancel 3\ndown 4 0 0\ndown 4 9 9\nup 4 1 1\nup 4 1 1\n", 3);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0 began 4@0,0", "0 ended 4@1,1"}));
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0], "script script line 1: touch 1 is not down, skipped");
    EXPECT_EQ(log.lines[2].find("script line 3"), 7u);
}

// A script can come from anyone (a link in the browser): it may not write over the player's files.
TEST_F(ScriptRunnerTest, DumpsAndScreenshotsIntoTheSaveFolderAreRefused) {
    test::TempDir save;
    FileUtils::getInstance()->setWritablePath(save.path());
    const std::string inside = save / "playerdata.plist";
    // This path starts with the save folder's text yet leads out of it, so comparing prefixes
    // alone would wrongly refuse it. It has to be resolved for the check, while the host still
    // gets it as written.
    const std::string other = save / "../elsewhere.png";
    test::LogCapture log;
    run("dump " + inside + "\nscreenshot " + save.path() + "/shot.png\nscreenshot " + other + "\n", 2);
    // The writable path is shared by the whole process, so it is changed back from the temporary
    // folder before the checks, where a failed assertion could end the test early.
    FileUtils::getInstance()->setWritablePath("");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0 screenshot " + other}));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "script script line 1: dump " + inside + " refused: it is in the save folder " +
                                save.path() + "/");
    EXPECT_NE(log.lines[1].find("line 2: screenshot"), std::string::npos) << log.lines[1];
}

TEST_F(ScriptRunnerTest, TapCellUsesTheBoardGeometryOrSkips) {
    test::LogCapture log;
    run("tap-cell 2 3\ntap-cell 9 9\n", 3);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0 began 0@200,150", "1 ended 0@200,150"}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("line 2"), std::string::npos);
}

// This host leaves cellCenter() as inherited, to reach the default. The locator is set on the
// class and not on one host, so it takes effect for a host that already exists, and it must be
// cleared again or later tests would find it registered.
TEST(ScriptHostLocator, DefaultCellCentreAsksTheRegisteredLocator) {
    struct Host : ScriptHost {
        void touchesBegan(const TouchList&) override {}
        void touchesMoved(const TouchList&) override {}
        void touchesEnded(const TouchList&) override {}
        void touchesCancelled(const TouchList&) override {}
        void background() override {}
        void foreground() override {}
        void screenshot(const std::string&) override {}
        void dump(const std::string&) override {}
        void quit() override {}
        void key(EventKey::Device, const std::string&, bool) override {}
    } host;
    EXPECT_FALSE(host.cellCenter(1, 1));
    ScriptHost::setCellLocator([](int c, int r) { return std::optional<Vec2>(Vec2(float(c), float(r))); });
    EXPECT_EQ(host.cellCenter(3, 4), Vec2(3, 4));
    ScriptHost::setCellLocator(nullptr);
    EXPECT_FALSE(host.cellCenter(3, 4));
}

TEST_F(ScriptRunnerTest, StartsItsTimelineAtTheFirstStep) {
    auto parsed = ScriptParser::parse("wait 0.5\nquit\n");
    ASSERT_TRUE(parsed.ok());
    ScriptRunner runner(parsed.commands, host);
    // The first step marks second 0 of the script whatever the clock reads, so the quit is due at
    // 10.5: a step at 10.49 is still too early, and one at exactly 10.5 is enough.
    runner.step(10.0);
    runner.step(10.49);
    EXPECT_TRUE(host.calls.empty());
    runner.step(10.5);
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(runner.isFinished());
    runner.step(11);  // after quit nothing more happens
    EXPECT_EQ(host.calls.size(), 1u);
}

}  // namespace
}  // namespace rv

/*
 * Checks that trace lines hold the clock, a kind and a text, and that they reach whichever sink is
 * open: a callback, a file or stdout. Trace keeps its clock and sink in static state, so the
 * fixture installs its own before each test and removes them afterwards. The clock is a plain
 * member set by hand, which makes the time in each expected line exact.
 */
#include "engine/base/Trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/Python.h"
#include "support/TempDir.h"

namespace rv {
namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        Trace::setClock([this] { return clock; });
        Trace::openCallback([this](const std::string& line) { lines.push_back(line); });
    }
    // Both lambdas point into this fixture, so they must be gone before it is destroyed.
    void TearDown() override {
        Trace::close();
        Trace::setClock(nullptr);
        setLogQuiet(false);
    }
    double clock = 0;
    std::vector<std::string> lines;
};

TEST_F(TraceTest, LinesCarryTheClockWithThreeDecimals) {
    clock = 1.23456;
    Trace::emit("scene", "MainMenu");
    clock = 0.0005;  // rounds half up at the third decimal
    // An empty text leaves no space after the kind.
    Trace::emit("save", "");
    clock = 61.5;
    Trace::emit("touch", "began 0 100 200.5");
    EXPECT_EQ(lines, (std::vector<std::string>{"1.235 scene MainMenu", "0.001 save", "61.500 touch began 0 100 200.5"}));
}

TEST_F(TraceTest, EveryLogLineIsCopiedAsALogLine) {
    clock = 2;
    // The log is set to quiet here, yet the line still reaches the trace.
    logE("files", "file not found: x.png");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "2.000 log files file not found: x.png");
}

TEST_F(TraceTest, ClosedTraceWritesNothingAndAFileSinkGetsWholeLines) {
    Trace::close();
    Trace::emit("event", "LOST");
    EXPECT_TRUE(lines.empty());

    test::TempDir dir;
    std::string path = dir / "trace.txt";
    ASSERT_TRUE(Trace::open(path));
    clock = 0.5;
    Trace::emit("event", "TILE_SELECTED");
    Trace::emit("lifecycle", "background");
    Trace::close();
    EXPECT_EQ(test::readFile(path), "0.500 event TILE_SELECTED\n0.500 lifecycle background\n");
    EXPECT_FALSE(Trace::open(dir / "no/such/folder/trace.txt"));
}

// Points a standard stream's descriptor at a file for the life of the object.
class Redirect {
public:
    // dup keeps the original stream open under another number. After dup2 the file is open as fd
    // too, so closing its first descriptor loses nothing.
    Redirect(int fd, const std::string& path) : _fd(fd), _saved(dup(fd)) {
        int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, fd);
        ::close(file);
    }
    ~Redirect() {
        dup2(_saved, _fd);
        ::close(_saved);
    }

private:
    int _fd, _saved;
};

TEST_F(TraceTest, ATraceOnStdoutKeepsStdoutForTraceLinesAndGivesItBackOnClose) {
    test::TempDir dir;
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    {
        // Empties the stdio buffers first, or earlier test output could land in the files.
        std::fflush(stdout);
        std::fflush(stderr);
        Redirect toOut(STDOUT_FILENO, out), toErr(STDERR_FILENO, err);
        ASSERT_TRUE(Trace::open("-"));
        clock = 3;
        Trace::emit("event", "TILE_SELECTED");
        std::fputs("FMOD error! Get Event failed.\n", stdout);  // what the sound service prints
        // Flushed while the trace is open, because buffered text goes wherever the descriptor
        // points at that moment, here to stderr. Flushed after close, it would end up in
        // stdout.txt.
        std::fflush(stdout);
        Trace::emit("save", "");
        Trace::close();
        std::fputs("after\n", stdout);
        // Has to happen before the Redirects restore the descriptors at the end of this block.
        std::fflush(stdout);
        std::fflush(stderr);
    }
    EXPECT_EQ(test::readFile(out), "3.000 event TILE_SELECTED\n3.000 save\nafter\n");
    EXPECT_EQ(test::readFile(err), "FMOD error! Get Event failed.\n");
}

}  // namespace
}  // namespace rv

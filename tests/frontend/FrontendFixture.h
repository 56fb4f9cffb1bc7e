#pragma once
// Headless front-end fixture: the Director on the simulated clock (1/60 s a frame), the built
// Resources as asset root, a fresh writable folder per test, the game's sheets and level data
// loaded, the sound service on its null output with the built banks, the player stats put back to
// a known start, and the trace collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace rv {
class Node;
class Scene;
}  // namespace rv
class PlayerStats;

class FrontendFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    static PlayerStats* stats();
    // Runs `scene` as the first scene and returns its first child (the screen's layer).
    rv::Node* run(rv::Scene* scene);
    // The first child of the running scene, or null.
    static rv::Node* screen();
    // getDescription() of the running screen ("" without one).
    static std::string screenName();

    void frame(float dt = kFrame);
    void runFor(double seconds);
    template <class Pred>
    bool runUntil(Pred pred, double limit = 30.0) {
        const double end = now() + limit;
        while (!pred()) {
            if (now() >= end) return false;
            frame();
        }
        return true;
    }
    static double now();

    // Single-touch phases through the engine's touch input, at design points.
    void down(int id, rv::Vec2 p);
    void move(int id, rv::Vec2 p);
    void up(int id, rv::Vec2 p);
    // All points begin together, a frame passes, all end where they began.
    void tap(const std::vector<rv::Vec2>& points);
    // A key down and a frame later up, as the application hands it on (support/KeyPress.h); pad
    // buttons with `pad` set.
    void key(const char* name, bool pad = false);

    // Trace lines whose kind (and detail, if given: "scene MainMenu") start with `what`.
    std::vector<std::string> traced(const std::string& what) const;
    std::string writablePath() const { return writableDir + "/"; }

    std::vector<std::string> traceLines;

private:
    std::string writableDir;
    int nextTapId = 100;
};

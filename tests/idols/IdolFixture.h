#pragma once
// Headless fixture for the idols and the idol room: the Director on the simulated clock (1/60 s a
// frame), the built Resources as asset root, a fresh writable folder per test, the game's sheets,
// the player stats back to a known start (no idol owned, fixed calendar clock, known prices) and
// the trace collected. Touches go through the engine's real touch input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "support/TempDir.h"

class IdolRoom;
class PlayerStats;

namespace rv {
class Node;
class Scene;
}  // namespace rv

class IdolFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;
    // A fixed "now" for the Monkey's day (2023-11-14 22:13:20 UTC).
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override;
    void TearDown() override;

    PlayerStats& stats() const;
    // Runs `scene` as the running scene and lets one frame pass.
    void run(rv::Scene* scene);
    // A fresh idol room as the running scene; its layer.
    IdolRoom* openRoom();

    void frame();
    void frames(int n);
    // Frames until `seconds` of engine clock have passed.
    void runFor(double seconds);
    double now() const;

    // One finger: down at `p` (design points), a frame, then up at the same place.
    void tap(const rv::Vec2& p);
    void touchDown(const rv::Vec2& p);
    void touchUp();
    // Where a finger lands on `node`: the centre of its content, in world points.
    static rv::Vec2 centreOf(const rv::Node* node);

    // Trace lines whose kind and detail start with `what` ("sound tracked event:/SFX/...").
    std::vector<std::string> traced(const std::string& what) const;
    std::vector<std::string> traceLines;
    std::unique_ptr<rv::test::TempDir> writable;

  private:
    int nextTouchId = 1;
    int downId = 0;
};

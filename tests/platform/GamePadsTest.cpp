// Game pads through SDL's game-controller API, with a virtual pad SDL makes itself: plugged in
// once the game runs it works at once, its buttons arrive by their names, its left stick as the
// d-pad, and pulling it out lets go of everything it held.
#include "engine/platform/GamePads.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace rv {
namespace {

class GamePadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pads = std::make_unique<GamePads>(
            [this](const std::string& name, bool pressed) { got.push_back((pressed ? "+" : "-") + name); });
        ASSERT_TRUE(pads->start()) << SDL_GetError();
        pump();
    }
    void TearDown() override { pads.reset(); }
    void pump() {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) pads->handle(e);
    }
    // A pad with every button and axis of a game controller, plugged in now; its device index.
    int plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }

    std::unique_ptr<GamePads> pads;
    std::vector<std::string> got;
};

TEST_F(GamePadsTest, APadPluggedInMidGameWorksAtOnceAndPullingItOutLetsGoOfTheStick) {
    const size_t before = pads->count();
    const int index = plugIn();
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(pads->count(), before + 1);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);

    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        pump();
    };
    auto axis = [&](SDL_GameControllerAxis a, int16_t value) {
        SDL_JoystickSetVirtualAxis(stick, a, value);
        pump();
    };
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_EQ(got, (std::vector<std::string>{"+a", "-a", "+start", "+dpup"}));

    got.clear();
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);   // past half way: right
    axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);   // between a quarter and a half: still right
    axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);    // under a quarter: let go
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);  // up
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32000);   // straight over to down
    EXPECT_EQ(got, (std::vector<std::string>{"+dpright", "-dpright", "+dpup", "-dpup", "+dpdown"}));

    got.clear();
    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    pump();
    EXPECT_EQ(pads->count(), before);
    // The stick's direction held is let go, and SDL lets go of the buttons still down.
    EXPECT_EQ(got, (std::vector<std::string>{"-dpdown", "-start", "-dpup"}));
}

}  // namespace
}  // namespace rv

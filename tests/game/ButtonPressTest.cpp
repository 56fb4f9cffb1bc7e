// Every menu and HUD button answers a press with the one press sound, on the frame the press
// lands, before it does its own work: one table of the buttons, each on its own screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "GameLayer.h"
#include "IdolRoom.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "PausePanel.h"
#include "SoundEvents.h"
#include "TutorialIdolPurchase.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Each row of the table pairs a name with a finder that builds its own screen and returns the live
// menu item. The test loop resets the world, calls the finder, touches the middle of the button
// and reads the press sound back from the trace. Finders are only called inside the loop, so a
// screen is built after the reset and not while the table is filled.
class ButtonPressTest : public GameFixture {
  protected:
    // The button under `root` whose normal look is `image`: a sheet frame or an image file.
    static rv::MenuItemImage* buttonShowing(rv::Node* root, const std::string& image) {
        rv::SpriteFrame* frame = rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
        auto* item = dynamic_cast<rv::MenuItemImage*>(root);
        if (rv::Sprite* look = item ? item->getNormalImage() : nullptr) {
            // The frame itself must be non-null: for an image with no sheet frame, a look without
            // a frame would otherwise match by comparing null with null.
            if (look->getSpriteFrame() == frame && frame) return item;
            const std::string path = look->getTexture() ? look->getTexture()->getPath() : "";
            // Compares the end of the path, so a texture at "dir/Arrow.png" answers to
            // "Arrow.png". The length test comes first because the unsigned subtraction would wrap
            // for a shorter path.
            if (path.size() >= image.size() &&
                path.compare(path.size() - image.size(), image.size(), image) == 0)
                return item;
        }
        // Depth first, in child order: the first match wins.
        for (rv::Node* child : root->getChildren())
            if (rv::MenuItemImage* found = buttonShowing(child, image)) return found;
        return nullptr;
    }
    rv::Node* runScene(rv::Scene* scene) {
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_NE(scene, nullptr);
        rv::Director::getInstance()->runWithScene(scene);
        runFor(2.0);
        return scene;
    }
    rv::Node* gameOverScreen() {
        startGame();
        runFor(1.0);
        layer->PushGameOverMenu();
        runFor(2.5);  // the buttons have risen into view
        return layer->getChildByTag(GameLayer::kGameOverMenuTag);
    }
};

struct ButtonCase {
    const char* name;
    std::function<rv::MenuItemImage*()> find;
};

TEST_F(ButtonPressTest, EveryMenuAndHudButtonSoundsOnThePress) {
    const std::string press = std::string("sound oneshot ") + soundPath(SoundEvent::ButtonPress);
    auto menuButton = [this](const char* frame) {
        // The finder outlives this call, so it copies the frame name's pointer, which refers to a
        // string literal.
        return [this, frame] {
            MainMenu::_introVideoHasPlayed = true;
            return buttonShowing(runScene(MainMenu::createScene()), frame);
        };
    };
    auto optionsButton = [this](const char* frame) {
        return [this, frame] { return buttonShowing(runScene(OptionsMenu::createScene()), frame); };
    };
    auto onBoard = [this] {
        startGame();
        runFor(1.0);
    };
    // Holds its own copy of onBoard, and so do the finders that copy this lambda.
    auto pausePanel = [this, onBoard] {
        onBoard();
        layer->pauseBoard();
        return layer->getPausePanel();
    };
    const ButtonCase cases[] = {
        {"Start", menuButton("Start.png")},
        {"Relics", menuButton("Relics.png")},
        {"Options", menuButton("Options.png")},
        {"Credits", optionsButton("credits.png")},
        {"Back from the options", optionsButton("Arrow.png")},
        {"More, in the options", optionsButton("moreButton.png")},
        {"Back from the idol room",
         [this] {
             auto* room = dynamic_cast<IdolRoom*>(runScene(IdolRoom::createScene())->getChildren().front());
             // A failed cast gives null here, which the loop reports under the row's name.
             return room ? room->getBackButton() : nullptr;
         }},
        {"Pause",
         [this, onBoard] {
             onBoard();
             return layer->getPauseButton();
         }},
        {"Resume", [pausePanel] { return pausePanel()->getResumeButton(); }},
        {"Home from the pause panel", [pausePanel] { return pausePanel()->getHomeButton(); }},
        {"Replay", [this] { return buttonShowing(gameOverScreen(), "replayButton.png"); }},
        {"Home from the game-over screen",
         [this] { return buttonShowing(gameOverScreen(), "homeButton.png"); }},
        {"Close of the new-idol notice",
         [this, onBoard] {
             onBoard();
             layer->showNewIdolPopup(false);
             runFor(1.5);
             auto* notice =
                 dynamic_cast<TutorialIdolPurchase*>(layer->getChildByTag(GameLayer::kNewIdolPopupTag));
             return notice ? notice->getCloseButton() : nullptr;
         }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetWorld();
        // Must precede the finder, which may start a game.
        stats()->tutorialsActive(false);
        rv::MenuItemImage* button = c.find();
        // A fatal failure ends the whole test, so later rows are not tried.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        const size_t before = traced(press).size();
        EXPECT_EQ(before, 0u) << "no press sound before the press";
        const rv::Rect box = button->getWorldRect();
        touchBegin({rv::Vec2(box.getMidX(), box.getMidY())});
        frame();
        // Read after the one frame that handles the touch and before the release, so it is the
        // time the sound must carry.
        const double pressedAt = now();
        touchEnd();
        const std::vector<std::string> sounds = traced(press);
        ASSERT_EQ(sounds.size(), 1u);
        // stod takes the time that opens the trace line and stops at the space after it.
        EXPECT_NEAR(std::stod(sounds[0]), pressedAt, 1e-3);
        // The release has been sent by now, so a second sound from it or from the button's own
        // work would raise the count to 2.
        runFor(0.5);
        EXPECT_EQ(traced(press).size(), 1u) << "one press, one sound";
    }
}

}  // namespace

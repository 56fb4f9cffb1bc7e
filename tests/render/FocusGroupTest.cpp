// The keys' focus over a screen's items: where it starts, where the directions take it, how a
// press and its release act on a button as a touch would, when it shows, and which group hears
// the keys.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/FocusGroup.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace rv::test {
namespace {

// Shows what the base class would draw: whether and where.
class RecordingGroup : public FocusGroup {
public:
    static RecordingGroup* create(const std::string& screen) {
        auto* g = new RecordingGroup();
        g->initWithScreen(screen);
        g->autorelease();
        return g;
    }
    Rect box;
    bool shown = false;

protected:
    void showHighlight(const Rect& b) override {
        box = b;
        shown = true;
    }
    void hideHighlight() override { shown = false; }
};

class FocusGroupTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Trace::openCallback([this](const std::string& line) {
            if (line.find(" focus ") != std::string::npos)
                focusLines.push_back(line.substr(line.find("focus")));
        });
        // As at launch: the pointer is the last thing used.
        Director::getInstance()->getEventDispatcher()->setInputMode(EventDispatcher::InputMode::POINTER);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        group = RecordingGroup::create("Screen");
        scene->addChild(group, 10);
    }
    void TearDown() override {
        Trace::close();
        RenderFixture::TearDown();
    }

    // A button of 40 x 20 points centred at (x, y), in a menu of its own; `log` records its call-back.
    MenuItemImage* button(float x, float y, const std::string& name) {
        Texture2D* tex = makeTexture(40, 20, [](int, int) { return Pixel{200, 200, 200, 255}; });
        auto* b =
            MenuItemImage::createWithSprites(Sprite::createWithTexture(tex), Sprite::createWithTexture(tex),
                                             [this, name](Ref*) { log.push_back(name); });
        b->setPosition(x, y);
        scene->addChild(Menu::create(b, nullptr));
        group->addMenuItem(name, b);
        return b;
    }
    void key(EventKey::Device device, const char* name, bool pressed) {
        Director::getInstance()->getEventDispatcher()->dispatchKey(device, name, pressed);
    }
    // A key down and up, a frame apart.
    void press(const char* name, EventKey::Device device = EventKey::Device::KEYBOARD) {
        key(device, name, true);
        frame();
        key(device, name, false);
        frame();
    }
    void frame() { Director::getInstance()->mainLoop(1.f / 60.f); }

    Scene* scene = nullptr;
    RecordingGroup* group = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> focusLines;
};

TEST_F(FocusGroupTest, TheFirstItemIsFocusedBeforeAnythingShowsItAndReturnAtOncePressesIt) {
    button(100, 300, "Start");
    button(100, 200, "Options");
    frame();
    EXPECT_EQ(group->getFocusedName(), "Start");
    EXPECT_EQ(focusLines, (std::vector<std::string>{"focus Screen Start"}));
    EXPECT_FALSE(group->shown) << "the pointer was the last thing used";
    press("Return");
    EXPECT_EQ(log, (std::vector<std::string>{"Start"}));
    EXPECT_TRUE(group->shown);
    // The box framed is the button's, in the group's space.
    EXPECT_EQ(group->box, Rect(80, 290, 40, 20));
}

TEST_F(FocusGroupTest, DirectionsGoToTheNearestItemThatWayAndStopAtTheEdge) {
    // A column of three and one to the side of the middle.
    button(100, 300, "A");
    button(100, 200, "B");
    button(100, 100, "C");
    button(300, 180, "D");
    frame();
    press("Return");  // the keys in use
    log.clear();
    struct Step {
        const char* key;
        const char* focused;
    };
    const Step steps[] = {{"Up", "A"},    {"Down", "B"},  {"Down", "C"}, {"Down", "C"},
                          {"Right", "D"}, {"Right", "D"}, {"Left", "B"}, {"W", "A"},
                          {"S", "B"},     {"D", "D"},     {"A", "B"}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(group->getFocusedName(), s.focused) << "after " << s.key;
    }
    // The pad's d-pad and the left stick's names are the same directions.
    press("dpup", EventKey::Device::PAD);
    EXPECT_EQ(group->getFocusedName(), "A");
    EXPECT_TRUE(log.empty()) << "moving presses nothing";
}

TEST_F(FocusGroupTest, APressIsATouchOnTheButtonAndMovingAwayCancelsIt) {
    MenuItemImage* start = button(100, 300, "Start");
    button(100, 200, "Options");
    frame();
    key(EventKey::Device::KEYBOARD, "Return", true);
    EXPECT_TRUE(start->isSelected()) << "the pressed look, as under a finger";
    EXPECT_TRUE(log.empty()) << "the call-back waits for the release, as for a touch's end";
    key(EventKey::Device::KEYBOARD, "Return", true);  // held down, the keyboard repeats it
    key(EventKey::Device::KEYBOARD, "Return", false);
    EXPECT_EQ(log, (std::vector<std::string>{"Start"}));
    EXPECT_FALSE(start->isSelected());

    // A direction while it is down: as a finger sliding off, nothing fires.
    log.clear();
    key(EventKey::Device::KEYBOARD, "Return", true);
    key(EventKey::Device::KEYBOARD, "Down", true);
    key(EventKey::Device::KEYBOARD, "Return", false);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(start->isSelected());
    EXPECT_EQ(group->getFocusedName(), "Options");
    // The pad's south button presses too.
    press("a", EventKey::Device::PAD);
    EXPECT_EQ(log, (std::vector<std::string>{"Options"}));
}

TEST_F(FocusGroupTest, AfterATouchTheFocusHidesAndTheFirstDirectionOnlyShowsIt) {
    button(100, 300, "A");
    button(100, 200, "B");
    frame();
    press("Down");
    EXPECT_EQ(group->getFocusedName(), "A") << "the first key only shows where the focus is";
    EXPECT_TRUE(group->shown);
    press("Down");
    EXPECT_EQ(group->getFocusedName(), "B");
    auto* events = Director::getInstance()->getEventDispatcher();
    events->dispatchTouches(EventTouch::EventCode::BEGAN, {{0, Vec2(500, 500)}});
    events->dispatchTouches(EventTouch::EventCode::ENDED, {{0, Vec2(500, 500)}});
    frame();
    EXPECT_FALSE(group->shown);
    press("Up");
    EXPECT_EQ(group->getFocusedName(), "B");
    EXPECT_TRUE(group->shown);
}

TEST_F(FocusGroupTest, AnItemThatGoesAwayHandsTheFocusToTheNearestAndNothingElseIsFocused) {
    MenuItemImage* a = button(100, 300, "A");
    MenuItemImage* b = button(100, 200, "B");
    MenuItemImage* c = button(400, 300, "C");
    frame();
    a->setVisible(false);
    frame();
    EXPECT_EQ(group->getFocusedName(), "B") << "B is nearer to where A was than C";
    b->setEnabled(false);
    c->setPosition(2000, 300);  // off the screen
    frame();
    EXPECT_EQ(group->getFocusedName(), "B") << "with nothing usable the focus waits";
    press("Return");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(group->shown);
    b->setEnabled(true);
    frame();
    press("Return");
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST_F(FocusGroupTest, TheFrontGroupTakesTheKeysAndLeavesBackAndMenuToTheScreen) {
    button(100, 300, "Below");
    auto* dialog = RecordingGroup::create("Dialog");
    scene->addChild(dialog, 20);
    Texture2D* tex = makeTexture(40, 20, [](int, int) { return Pixel{200, 200, 200, 255}; });
    auto* ok = MenuItemImage::createWithSprites(Sprite::createWithTexture(tex), nullptr,
                                                [this](Ref*) { log.push_back("OK"); });
    ok->setPosition(300, 300);
    scene->addChild(Menu::create(ok, nullptr), 20);
    dialog->addMenuItem("OK", ok);
    frame();
    press("Return");
    EXPECT_EQ(log, (std::vector<std::string>{"OK"}));
    auto* events = Director::getInstance()->getEventDispatcher();
    EXPECT_FALSE(events->dispatchKey(EventKey::Device::KEYBOARD, "Escape", true));
    EXPECT_FALSE(events->dispatchKey(EventKey::Device::PAD, "start", true));
    EXPECT_FALSE(events->dispatchKey(EventKey::Device::KEYBOARD, "B", true)) << "a key with no meaning here";
    // Gone, the dialog leaves the keys to the screen beneath.
    dialog->removeFromParent();
    press("Return");
    EXPECT_EQ(log, (std::vector<std::string>{"OK", "Below"}));
}

TEST_F(FocusGroupTest, SideKeysAdjustAnItemThatAdjustsAndTheReleaseEndsIt) {
    Node* slider = Node::create();
    slider->setContentSize(Size(200, 20));
    slider->setPosition(100, 400);
    scene->addChild(slider);
    std::vector<std::string> seen;
    FocusGroup::Item item;
    item.name = "Volume";
    item.node = slider;
    item.adjust = [&](int step) { seen.push_back(step > 0 ? "+" : "-"); };
    item.adjustDone = [&] { seen.push_back("done"); };
    group->addItem(item);
    button(200, 200, "Back");
    frame();
    press("Return");  // the keys in use; nothing to press on a slider
    key(EventKey::Device::KEYBOARD, "Right", true);
    key(EventKey::Device::KEYBOARD, "Right", true);  // held: repeats adjust again
    key(EventKey::Device::KEYBOARD, "Right", false);
    press("Left");
    EXPECT_EQ(seen, (std::vector<std::string>{"+", "+", "done", "-", "done"}));
    EXPECT_EQ(group->getFocusedName(), "Volume");
    press("Down");
    EXPECT_EQ(group->getFocusedName(), "Back");
}

}  // namespace
}  // namespace rv::test

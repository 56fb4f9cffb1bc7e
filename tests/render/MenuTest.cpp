// Menus take touches through the dispatcher: a tap that ends on an item fires it, a hidden or
// disabled menu takes nothing.
#include "RenderFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace rv::test {
namespace {

// Each test starts with a one-item menu in a running scene and sends it touches through the
// dispatcher. The results show in `fired` and in the item's selected state.
class MenuTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Texture2D* tex = makeTexture(40, 20, [](int, int) { return Pixel{200, 200, 200, 255}; });
        // Both images have the same size, so the item's box is 40 x 20 in either state. The
        // callback reads `item` through `this` when it fires, after the assignment is done.
        item = MenuItemImage::createWithSprites(Sprite::createWithTexture(tex), Sprite::createWithTexture(tex),
                                                [this](Ref* sender) {
                                                    ++fired;
                                                    EXPECT_EQ(sender, item);
                                                });
        item->setPosition(100, 100);  // covers 80..120 x 90..110
        menu = Menu::create(item, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(1.f / 60.f);
    }

    // Both events carry touch id 0, so they are one touch. No move is sent between them, so a
    // slide off the item is known only from the end point.
    void tap(float x, float y, float endX, float endY) {
        auto* d = Director::getInstance()->getEventDispatcher();
        d->dispatchTouches(EventTouch::EventCode::BEGAN, {{0, Vec2(x, y)}});
        d->dispatchTouches(EventTouch::EventCode::ENDED, {{0, Vec2(endX, endY)}});
    }

    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    // Runs on over all taps of a test. A test that taps more than once resets it or expects the
    // running total.
    int fired = 0;
};

TEST_F(MenuTest, TapsFireOnlyWhenTheTouchEndsOnTheItem) {
    struct Case {
        const char* name;
        Vec2 begin, end;
        int fires;
    };
    // The edge case taps the box's lowest corner, which has to count as inside. The third case
    // ends on the item's centre, so a good end point alone is not enough.
    const Case cases[] = {
        {"inside", {100, 100}, {101, 101}, 1},
        {"on the edge", {80, 90}, {80, 90}, 1},
        {"began outside", {10, 10}, {100, 100}, 0},
        {"slid off", {100, 100}, {200, 200}, 0},
    };
    for (const Case& c : cases) {
        fired = 0;
        tap(c.begin.x, c.begin.y, c.end.x, c.end.y);
        EXPECT_EQ(fired, c.fires) << c.name;
        EXPECT_FALSE(item->isSelected()) << c.name;
    }
}

TEST_F(MenuTest, AMinimumTouchSizeGrowsTheTouchedBoxAboutTheItemsCentreOnly) {
    item->setMinimumTouchSize(Size(72, 72));  // the 40 x 20 picture: 64..136 x 64..136
    EXPECT_EQ(item->getWorldRect(), Rect(64, 64, 72, 72));
    // Outside the picture on both axes, inside the grown box.
    tap(70, 130, 70, 130);
    EXPECT_EQ(fired, 1);
    // Two points left of the box's edge at 64, so the count stays at 1.
    tap(62, 100, 62, 100);
    EXPECT_EQ(fired, 1);
    item->setMinimumTouchSize(Size(30, 10));  // smaller than the picture: the picture's box
    EXPECT_EQ(item->getWorldRect(), Rect(80, 90, 40, 20));
}

TEST_F(MenuTest, HiddenOrDisabledMenusTakeNoTouch) {
    // Each switch is turned back on before the next goes off, so one cause alone blocks each tap.
    menu->setVisible(false);
    tap(100, 100, 100, 100);
    menu->setVisible(true);
    menu->setEnabled(false);
    tap(100, 100, 100, 100);
    menu->setEnabled(true);
    item->setEnabled(false);
    tap(100, 100, 100, 100);
    EXPECT_EQ(fired, 0);
    item->setEnabled(true);
    // The same tap now fires, so the zero above came from the switches and not from a tap that
    // misses.
    tap(100, 100, 100, 100);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, PressedItemShowsItsSelectedImage) {
    auto* d = Director::getInstance()->getEventDispatcher();
    d->dispatchTouches(EventTouch::EventCode::BEGAN, {{0, Vec2(100, 100)}});
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    // The point is still on the item, where an end would have fired it.
    d->dispatchTouches(EventTouch::EventCode::CANCELLED, {{0, Vec2(100, 100)}});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace rv::test

// A screen whose files a browser page is still downloading waits inside its transition: the menu's
// door and zoom run their full time, the options' fade goes to black, both under a ring that
// fills with the download, and the screen opens on the frame its files are in; the rest of the
// fade keeps its time. The page's side is a stand-in here: which groups are in, and how far.
#include "ScreenGate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "LoadingRing.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"

namespace {

const rv::Vec2 kOptionsButton(384, 512 - 0.31f * 1024);
const rv::Vec2 kCreditsButton(384, 399);

struct PageStandIn : rv::AssetArrivals {
    std::set<std::string> coming;  // groups not in yet
    float share = 0.f;
    std::vector<std::string> wanted;
    bool isReady(const std::string& group) const override { return !coming.count(group); }
    float progress(const std::string&) const override { return share; }
    void want(const std::string& group) override { wanted.push_back(group); }
    bool isArriving(const std::string&) const override { return false; }
};

class ScreenGateTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        auto owned = std::make_unique<PageStandIn>();
        page = owned.get();
        rv::FileUtils::getInstance()->setArrivals(std::move(owned));
    }
    void TearDown() override {
        rv::FileUtils::getInstance()->setArrivals(nullptr);
        FrontendFixture::TearDown();
    }
    static LoadingRing* ring() {
        rv::Scene* scene = rv::Director::getInstance()->getRunningScene();
        return scene ? static_cast<LoadingRing*>(scene->getChildByTag(ScreenGate::kRingTag)) : nullptr;
    }
    PageStandIn* page = nullptr;
};

TEST_F(ScreenGateTest, TheMenuDoorWaitsAfterItsZoomUnderARingUntilTheScreenIsIn) {
    page->coming = {"options"};
    run(MainMenu::createScene());
    tap({kOptionsButton});
    const double pressed = now();
    EXPECT_EQ(page->wanted, std::vector<std::string>{"options"});
    // The door and the zoom take their time; then the menu holds, zoomed, with the ring.
    ASSERT_TRUE(runUntil([] { return ring() != nullptr; }, 5.0));
    EXPECT_NEAR(now() - pressed, MainMenu::kDoorSeconds + MainMenu::kZoomSeconds, 2.5 * kFrame);
    page->share = 0.4f;
    runFor(3.0);
    EXPECT_EQ(screenName(), "MainMenu");
    ASSERT_NE(ring(), nullptr);
    EXPECT_FLOAT_EQ(ring()->getProgress(), 0.4f);
    EXPECT_TRUE(traced("log files").empty()) << "no file was asked for before it arrived";

    page->coming.clear();
    const double arrived = now();
    ASSERT_TRUE(runUntil([] { return screenName() == "OptionsMenu"; }, 1.0));
    EXPECT_LE(now() - arrived, 2.5 * kFrame);
    EXPECT_EQ(traced("scene").size(), 2u);
}

TEST_F(ScreenGateTest, TheOptionsFadeWaitsAtBlackAndFinishesItsSecondHalfOnceTheCreditsAreIn) {
    page->coming = {"credits"};
    run(OptionsMenu::createScene());
    tap({kCreditsButton});
    const double pressed = now();
    ASSERT_TRUE(runUntil([] { return ring() != nullptr; }, 3.0));
    EXPECT_NEAR(now() - pressed, OptionsMenu::kFadeSeconds / 2, 2.5 * kFrame);
    runFor(2.0);
    EXPECT_EQ(screenName(), "OptionsMenu");
    EXPECT_FALSE(rv::Director::getInstance()->isInTransition());

    page->coming.clear();
    const double arrived = now();
    // The second half of the fade: the credits are drawn under the black at once and come up
    // over the remaining 0.6 s.
    ASSERT_TRUE(runUntil([] { return rv::Director::getInstance()->isInTransition(); }, 1.0));
    ASSERT_TRUE(runUntil([] { return screenName() == "CreditsScreen" && !rv::Director::getInstance()->isInTransition(); },
                         2.0));
    EXPECT_NEAR(now() - arrived, OptionsMenu::kFadeSeconds / 2, 3.5 * kFrame);
    EXPECT_EQ(traced("scene CreditsScreen").size(), 1u);
}

TEST_F(ScreenGateTest, AScreenThatIsInOpensAtOnce) {
    bool opened = false;
    rv::Node* layer = run(OptionsMenu::createScene());
    ScreenGate::whenReady(layer, "credits", [&] { opened = true; });
    EXPECT_TRUE(opened);
    EXPECT_EQ(ring(), nullptr);
    EXPECT_TRUE(page->wanted.empty());
}

}  // namespace

// Which images are in memory follows the running screen: a screen's images are decoded before it
// shows and freed once no running screen draws them, and they come back when the screen does.
#include <gtest/gtest.h>

#include <functional>

#include "CreditsScreen.h"
#include "FrontendFixture.h"
#include "IdolRoom.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace {

class ScreenArtTest : public FrontendFixture {
protected:
    static bool resident(const std::string& name) { return rv::TextureCache::current()->isImageResident(name); }
    void fadeTo(rv::Scene* scene) {
        rv::Director::getInstance()->replaceScene(rv::TransitionFade::create(1.2f, scene));
        runFor(1.5);
    }
};

TEST_F(ScreenArtTest, LeavingAScreenFreesItsSheetsAndComingBackLoadsThemAgain) {
    run(MainMenu::createScene());
    runFor(0.5);
    // Drawn by the menu only (the rays are the credits' too), by the options only, and by every
    // later screen but not the menu (the interface sheet: the menu's buttons are the menu's own).
    const std::string menuOnly = "mainMenuPlantRight_Vine.png";
    const std::string optionsOnly = "Options_Background.png";
    const std::string shared = "ui_stuff.png";
    EXPECT_TRUE(resident(menuOnly));
    EXPECT_FALSE(resident(optionsOnly));
    EXPECT_FALSE(resident(shared));

    fadeTo(OptionsMenu::createScene());
    ASSERT_EQ(screenName(), "OptionsMenu");
    EXPECT_FALSE(resident(menuOnly));
    EXPECT_TRUE(resident(optionsOnly));
    EXPECT_TRUE(resident(shared));

    fadeTo(MainMenu::createScene());
    ASSERT_EQ(screenName(), "MainMenu");
    EXPECT_TRUE(resident(menuOnly));
    EXPECT_FALSE(resident(optionsOnly));
    // The texture the menu's frames point at is the same object all along: only its pixels went.
    rv::Texture2D* vine = rv::TextureCache::current()->addImage(menuOnly);
    ASSERT_NE(vine, nullptr);
    EXPECT_FALSE(vine->hasFailed());
    EXPECT_EQ(vine->getPixels().size(), size_t(vine->getPixelsWide()) * size_t(vine->getPixelsHigh()) * 4);
}

// The menu's art was freed when the menu left; each screen's way back puts the menu in a scene of
// its own, which must decode that art ahead of it as the menu's own scene does.
TEST_F(ScreenArtTest, EveryWayBackToTheMenuDecodesItsArtAhead) {
    struct Way {
        const char* screen;
        std::function<rv::Scene*()> open;
        std::function<void(rv::Node*)> back;
    };
    const Way ways[] = {
        {"OptionsMenu", [] { return OptionsMenu::createScene(); },
         [](rv::Node* s) { static_cast<OptionsMenu*>(s)->backCB(nullptr); }},
        {"CreditsScreen", [] { return CreditsScreen::createScene(); },
         [](rv::Node* s) { static_cast<CreditsScreen*>(s)->returnToMenu(); }},
        {"IdolRoom", [] { return IdolRoom::createScene(); },
         [](rv::Node* s) { static_cast<IdolRoom*>(s)->backCallback(nullptr); }},
    };
    const std::string menuOnly = "mainMenuPlantRight_Vine.png";
    for (const Way& way : ways) {
        SCOPED_TRACE(way.screen);
        run(way.open());
        runFor(0.5);
        ASSERT_EQ(screenName(), way.screen);
        EXPECT_FALSE(resident(menuOnly));
        way.back(screen());
        runFor(1.5);
        ASSERT_EQ(screenName(), "MainMenu");
        EXPECT_TRUE(resident(menuOnly));
    }
}

// Builds without threads decode with one worker: the batch then runs on the calling thread and the
// pixels are there when useImages returns; with several, the workers hand them over when needed.
TEST_F(ScreenArtTest, OneDecodeWorkerDecodesInlineAndSeveralDecodeAhead) {
    rv::TextureCache* cache = rv::TextureCache::current();
    const std::vector<std::string> names = {"Idol_room.png", "idols_dark.png"};
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        cache->setDecodeWorkers(workers);
        int owner = 0;
        cache->useImages(&owner, names);
        for (const std::string& n : names) {
            rv::Texture2D* t = cache->addImage(n);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->isResident());
            if (workers == 1) {
                EXPECT_TRUE(t->hasPixelsInMemory());
            }
            EXPECT_EQ(t->getPixels().size(), size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4);
        }
        cache->releaseImages(&owner);
        for (const std::string& n : names) EXPECT_FALSE(cache->isImageResident(n));
    }
    cache->setDecodeWorkers(0);
}

}  // namespace

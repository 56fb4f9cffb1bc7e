#include "TalveskLogoPage.h"

#include "FirstScene.h"
#include "GameOptions.h"
#include "GameSetup.h"
#include "ScreenGate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
struct Sheet {
    const char* plist;
    const char* image;  // null: the description names its image
};

// Frames are looked up by name later, so only the order matters here (a later sheet wins a name).
constexpr Sheet kSheets[] = {
    {"mainMenuPlantLeft.plist", "mainMenuPlantLeft.png"},
    {"mainMenuPlantRight_Vine.plist", "mainMenuPlantRight_Vine.png"},
    {"gameSheet.plist", "gameSheet.png"},
    {"menuRays_0.plist", "menuRays_0.png"},
    {"menuRays_1.plist", "menuRays_1.png"},
    {"menuRays_2.plist", "menuRays_2.png"},
    {"pat_expressions.plist", nullptr},
    {"tutorialHand.plist", "tutorialHand.png"},
    {"specialThanksStone.plist", "specialThanksStone.png"},
    {"idols.plist", "idols.png"},
    {"pat_Anims.plist", "pat_Anims.png"},
    {"idols_dark.plist", "idols_dark.png"},
    {"RV_Particles.plist", "RV_Particles.png"},
    {"vines.plist", "vines.png"},
    {"ui_stuff.plist", "ui_stuff.png"},
    {"idolRoomGold.plist", "idolRoomGold.png"},
};

// The screen --scene names; empty for the main menu.
std::string firstSceneName() {
    rv::Application* app = rv::Application::getInstance();
    return app ? GameOptions::from(app->getLaunchOptions()).scene : std::string();
}
}  // namespace

const std::vector<std::string>& TalveskLogoPage::images() {
    static const std::vector<std::string> names = {"blackFill.png", "Talvesk.png"};
    return names;
}

rv::Scene* TalveskLogoPage::createScene() {
    rv::Scene* scene = rv::Scene::create();
    // The logo's images and those of the screen after it, in one batch: the first screen's art
    // decodes while the logo shows.
    std::vector<std::string> names = images();
    const std::string first = firstSceneName();
    // A first screen whose files are still arriving decodes them once they are in (LoadAssets).
    if (ScreenGate::isReady(first)) {
        const std::vector<std::string>& next = FirstScene::images(first);
        names.insert(names.end(), next.begin(), next.end());
    }
    scene->useImages(names);
    if (TalveskLogoPage* page = TalveskLogoPage::create()) scene->addChild(page);
    return scene;
}

TalveskLogoPage* TalveskLogoPage::create() {
    auto* page = new TalveskLogoPage();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool TalveskLogoPage::init() {
    if (!rv::Layer::init()) return false;
    rv::Director* director = rv::Director::getInstance();
    const rv::Size visible = director->getVisibleSize();
    const rv::Vec2 origin = director->getVisibleOrigin();

    rv::Sprite* backdrop = rv::Sprite::create("blackFill.png");
    backdrop->setScale(12.f, 16.f);
    addChild(backdrop, 1);

    _logo = rv::Sprite::create("Talvesk.png");
    _logo->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(_logo, 2);

    _logo->runAction(rv::Sequence::create(rv::DelayTime::create(kLogoSeconds),
                                          rv::CallFunc::create([this] { LoadAssets(); }), nullptr));
    return true;
}

void TalveskLogoPage::LoadSpriteSheets() {
    // Only the frame lists: each screen's images are decoded when that screen is made.
    std::vector<std::pair<std::string, std::string>> sheets;
    for (const Sheet& sheet : kSheets) sheets.emplace_back(sheet.plist, sheet.image ? sheet.image : "");
    rv::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(sheets);
}

void TalveskLogoPage::LoadAssets() {
    GameSetup::load(GameSetup::kEverything);
    scheduleUpdate();

    // The logo stays, under a ring, until the first screen's files are in.
    const std::string first = firstSceneName();
    ScreenGate::whenReady(this, first, [first] { rv::Director::getInstance()->replaceScene(FirstScene::create(first)); });
}

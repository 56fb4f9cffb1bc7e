#include "ScreenGate.h"

#include "LoadingRing.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"

namespace {
constexpr const char* kPollKey = "ScreenGate";

rv::Node* topOf(rv::Node* node) {
    while (node && node->getParent()) node = node->getParent();
    return node;
}
}  // namespace

bool ScreenGate::isReady(const std::string& screen) { return rv::FileUtils::getInstance()->areAssetsReady(screen); }

void ScreenGate::prefetch(const std::string& screen) {
    if (!isReady(screen)) rv::FileUtils::getInstance()->wantAssets(screen);
}

void ScreenGate::whenReady(rv::Node* owner, const std::string& screen, std::function<void()> open) {
    if (isReady(screen)) {
        open();
        return;
    }
    rv::FileUtils::getInstance()->wantAssets(screen);
    rv::Director* director = rv::Director::getInstance();
    rv::Node* scene = topOf(owner);
    LoadingRing* ring = scene ? LoadingRing::create() : nullptr;
    if (ring) {
        // Over everything, in the middle of what is visible, whatever the layer below is scaled to.
        const rv::Vec2 o = director->getVisibleOrigin();
        const rv::Size v = director->getVisibleSize();
        ring->setPosition(o.x + v.width / 2, o.y + v.height / 2);
        ring->setProgress(rv::FileUtils::getInstance()->assetProgress(screen));
        scene->addChild(ring, kRingZ, kRingTag);
    }
    // The ring is reached through the scene by its tag: the scene, not this call, owns it.
    owner->schedule(
        [owner, screen, open = std::move(open)](float) {
            rv::Node* ring = topOf(owner)->getChildByTag(kRingTag);
            if (!isReady(screen)) {
                if (ring) static_cast<LoadingRing*>(ring)->setProgress(rv::FileUtils::getInstance()->assetProgress(screen));
                return;
            }
            if (ring) ring->removeFromParent();
            // Unscheduling drops this callback: what it runs is taken out first.
            const std::function<void()> run = open;
            owner->unschedule(kPollKey);
            run();
        },
        0.f, kPollKey);
}

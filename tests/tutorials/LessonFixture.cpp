/*
 * Runs one tutorial lesson inside a bare scene and reports what of it shows and when things
 * happen. enter() notes the clock, and the times recorded for events and trace lines are counted
 * from that note, so they can be compared with the lesson's own timeline. What is in view is
 * worked out from the node tree's boxes and opacities, not from drawn pixels.
 */
#include "LessonFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CustomEvents.h"
#include "TapTutorial.h"
#include "TutorialCoinClick.h"
#include "TutorialDoubleClick.h"
#include "TutorialSingleClick.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

rv::Rect screenRect() {
    rv::Director* director = rv::Director::getInstance();
    return rv::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

// Overlap with some area: a sprite still at scale 0, or one touching the screen's edge from
// outside, shows nothing.
bool overlaps(const rv::Rect& a, const rv::Rect& b) {
    // Negative when the boxes are apart: spans 0..768 and 780..800 give 768 - 780 = -12.
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0.01f && h > 0.01f;
}

// A hidden node rules out its whole subtree, while a transparent or off-screen one does not: its
// children are still searched.
bool nodeInView(const rv::Node* node, const rv::Rect& screen) {
    if (!node->isVisible()) return false;
    if (auto* particles = dynamic_cast<const rv::ParticleSystemQuad*>(node)) {
        const rv::AffineTransform world = particles->getNodeToWorldTransform();
        for (const rv::Particle& p : particles->getEmitter().getParticles()) {
            const rv::Vec2 at = world.apply(p.position);
            const float half = std::max(p.size, 1.f) / 2.f;
            if (overlaps(rv::Rect(at.x - half, at.y - half, 2 * half, 2 * half), screen)) return true;
        }
    } else if (dynamic_cast<const rv::Sprite*>(node) && node->getOpacity() > 0 && node->getParent()) {
        // The bounding box is in the parent's coordinates, so the parent's transform takes it to
        // the world.
        const rv::Rect box = node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
        if (overlaps(box, screen)) return true;
    }
    for (const rv::Node* child : node->getChildren())
        if (nodeInView(child, screen)) return true;
    return false;
}

}  // namespace

TapTutorial* createLesson(LessonKind kind) {
    switch (kind) {
        case LessonKind::Single:
            return TutorialSingleClick::create();
        case LessonKind::Double:
            return TutorialDoubleClick::create();
        case LessonKind::Coin:
            return TutorialCoinClick::create();
    }
    return nullptr;
}

void LessonFixture::SetUp() {
    GameFixture::SetUp();
    restart();
}

// enteredAt keeps its old value, so sinceEntry() means nothing until the next enter().
void LessonFixture::restart() {
    resetWorld();
    tutOvers.clear();
    lesson = nullptr;
    scene = nullptr;
    rv::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        CustomEvents::kTutorialOver, [this](rv::EventCustom* e) {
            tutOvers.push_back({sinceEntry(), e->getUserData()});
        });
}

TapTutorial* LessonFixture::enter(LessonKind kind) {
    scene = rv::Scene::create();
    rv::Director::getInstance()->runWithScene(scene);
    frame();
    lesson = createLesson(kind);
    EXPECT_NE(lesson, nullptr);
    if (!lesson) return nullptr;
    // The scene is already running, so addChild enters the lesson at once and this is its time
    // zero.
    enteredAt = now();
    scene->addChild(lesson, 18, 128);
    return lesson;
}

double LessonFixture::sinceEntry() const { return now() - enteredAt; }

// The tolerance absorbs rounding in the summed clock: at 7.89995 the wait for 7.9 ends instead of
// running one more frame.
void LessonFixture::runToLessonTime(double t) {
    while (sinceEntry() < t - 1e-4) frame();
}

bool LessonFixture::anythingInView() const { return lesson && nodeInView(lesson, screenRect()); }

bool LessonFixture::dialogInView() const {
    if (!lesson) return false;
    // The dialog is the one child without a tag.
    for (const rv::Node* child : lesson->getChildren())
        if (child->getTag() == -1 && dynamic_cast<const rv::Sprite*>(child))
            return nodeInView(child, screenRect());
    return false;
}

std::vector<std::string> LessonFixture::tracedSinceEntry(const std::string& kind) const {
    std::vector<std::string> out;
    for (const std::string& line : traced(kind)) {
        const double t = std::strtod(line.c_str(), nullptr) - enteredAt;
        char stamp[32];
        // Times within 5 ms of zero print as 0.00, never as -0.00. With entry at 0.02, "3.770 glow
        // 2 1 full" becomes "3.75 glow 2 1 full".
        std::snprintf(stamp, sizeof stamp, "%.2f", std::fabs(t) < 5e-3 ? 0.0 : t);
        out.push_back(std::string(stamp) + line.substr(line.find(' ')));
    }
    return out;
}

/*
 * Builds frame lists with one delay unit per added frame and keeps the running unit total in step,
 * so the duration needs no loop over the frames: five frames at 0.1 s per unit last 0.5 s per
 * play.
 */
#include "engine/scene/Animation.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace rv {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frames.push_back(Frame{RefPtr<SpriteFrame>(frame), 1.f});
    _totalDelayUnits += 1.f;
}

void Animation::addSpriteFrameWithFile(const std::string& imageFile) {
    Texture2D* t = TextureCache::current()->addImage(imageFile);
    // Swapping in the placeholder keeps a failed load from passing null on.
    addSpriteFrame(SpriteFrame::createWithTexture(t ? t : Texture2D::getPlaceholder()));
}

}  // namespace rv

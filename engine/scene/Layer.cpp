/*
 * Builds an autoreleased node sized to the Director's visible area, or returns null when init
 * fails.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace rv {

Layer* Layer::create() {
    auto* l = new Layer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace rv

/*
 * Makes an autoreleased node whose content size is the visible size that SceneServices reports
 * when init() runs.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/SceneServices.h"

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
    setContentSize(SceneServices::get().getVisibleSize());
    return true;
}

}  // namespace rv

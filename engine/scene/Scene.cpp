/*
 * Keeps a scene's images registered with the texture cache while the scene needs them: names are
 * registered as soon as they are declared and again on each entry, then released on exit or
 * destruction.
 */
#include "engine/scene/Scene.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/SceneServices.h"

namespace rv {

Scene* Scene::create() {
    auto* s = new Scene();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init() {
    setContentSize(SceneServices::get().getVisibleSize());
    return true;
}

Scene::~Scene() {
    // Covers a scene that declared images but was never entered, so that no onExit() released
    // them.
    if (!_usedImages.empty()) TextureCache::current()->releaseImages(this);
}

void Scene::useImages(const std::vector<std::string>& names) {
    _usedImages.insert(_usedImages.end(), names.begin(), names.end());
    TextureCache::current()->useImages(this, names);
}

void Scene::onEnter() {
    Node::onEnter();
    // Back on stage after a pushed scene, or entered again: its images are needed again.
    if (!_usedImages.empty()) TextureCache::current()->useImages(this, _usedImages);
}

void Scene::onExit() {
    Node::onExit();
    if (!_usedImages.empty()) TextureCache::current()->releaseImages(this);
}

}  // namespace rv

/*
 * Keeps a reference to one texture and compares each joining child against it. A mismatch is only
 * logged: the child is added all the same, and drawing is left to the children and the renderer.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace rv {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, int capacity) {
    auto* b = new SpriteBatchNode();
    if (!b->initWithFile(imageFile, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool SpriteBatchNode::initWithFile(const std::string& imageFile, int capacity) {
    Texture2D* t = TextureCache::current()->addImage(imageFile);
    // Substituting the placeholder keeps a missing image from making create return null.
    return initWithTexture(t ? t : Texture2D::getPlaceholder(), capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int /*capacity*/) {
    // A null texture fails before anything is retained, so the destructor that then runs finds
    // _texture null and releases nothing.
    if (!Node::init() || !texture) return false;
    texture->retain();
    _texture = texture;
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (_texture) _texture->release();
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    // The check happens once, on joining; a sprite that changes to another texture later is not
    // noticed. Sprites showing the placeholder pass without a warning.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        logW("sprite_batch", "a child that is not a sprite joins a batch node");
    } else if (sprite->getTexture() != _texture && !(sprite->getTexture() && sprite->getTexture()->isPlaceholder())) {
        logW("sprite_batch", "a sprite of another texture joins the batch of " + _texture->getPath() +
                                 "; it costs an extra draw call");
    }
    Node::addChild(child, localZOrder, tag);
}

}  // namespace rv

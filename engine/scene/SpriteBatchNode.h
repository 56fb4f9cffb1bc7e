#pragma once
// A node whose children are sprites of one texture. The Renderer already merges consecutive quads
// of one texture and blend into one draw call, so the batch node's job is to keep a board's
// sprites together in the tree (and to warn when a child of another texture breaks the run).
#include <string>

#include "engine/scene/Node.h"

namespace rv {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    // `capacity` is a hint for the number of children. A missing image gives a batch node over
    // the placeholder texture (logged by the texture cache).
    static SpriteBatchNode* create(const std::string& imageFile, int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = 29);
    virtual bool initWithFile(const std::string& imageFile, int capacity);
    virtual bool initWithTexture(Texture2D* texture, int capacity);
    ~SpriteBatchNode() override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder = 0, int tag = -1) override;

    Texture2D* getTexture() const { return _texture; }

protected:
    SpriteBatchNode() = default;

private:
    Texture2D* _texture = nullptr;
};

}  // namespace rv

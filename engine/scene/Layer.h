#pragma once
// A full-screen container: content size = the visible size, anchor (0, 0). Game screens derive
// from it; touch handling goes through the EventDispatcher.
#include "engine/scene/Node.h"

namespace rv {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace rv

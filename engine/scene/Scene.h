#pragma once
// The root of a tree the Director runs. Its content size is the visible size at creation.
#include "engine/scene/Node.h"

namespace rv {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // A transition reports true; the Director then leaves the scenes' enter / exit calls to it.
    virtual bool isTransition() const { return false; }

protected:
    Scene() = default;
};

}  // namespace rv

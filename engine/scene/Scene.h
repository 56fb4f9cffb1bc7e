#pragma once
// The root of a tree the Director runs. Its content size is the visible size at creation.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace rv {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    ~Scene() override;
    // A transition reports true; the Director then leaves the scenes' enter / exit calls to it.
    virtual bool isTransition() const { return false; }

    // The images this scene draws (sheet images and image files). They start decoding on the
    // texture cache's workers now, so a scene declared before its transition shows without a
    // pause, and they are freed when the scene stops running and no other scene uses them.
    void useImages(const std::vector<std::string>& names);

    void onEnter() override;
    void onExit() override;

protected:
    Scene() = default;

private:
    std::vector<std::string> _usedImages;
};

}  // namespace rv

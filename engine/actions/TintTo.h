#pragma once
// Changes the target's own colour to (r, g, b) over a duration.
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/scene/ActionInterval.h"

namespace rv {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo() = default;
    Color3B _from;
    Color3B _to;
};

}  // namespace rv

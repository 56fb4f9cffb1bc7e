#pragma once
// Changes the target's own opacity to a value (0..255) over a duration. Children follow only when
// the target cascades its opacity.
#include <cstdint>

#include "engine/scene/ActionInterval.h"

namespace rv {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithOpacity(float duration, uint8_t opacity);
    uint8_t _from = 255;
    uint8_t _to = 255;
};

}  // namespace rv

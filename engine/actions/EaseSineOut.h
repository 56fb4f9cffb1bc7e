#pragma once
// Quarter sine: fast start, gentle end.
#include "engine/actions/ActionEase.h"

namespace rv {

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;

private:
    EaseSineOut() = default;
};

}  // namespace rv

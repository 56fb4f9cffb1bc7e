#pragma once
// Quarter sine: gentle start, fast end.
#include "engine/actions/ActionEase.h"

namespace rv {

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;

private:
    EaseSineIn() = default;
};

}  // namespace rv

/*
 * Turns the factors into absolute end scales at the start and leaves the interpolation to ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

namespace rv {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_factorX = factorX;
    a->_factorY = factorY;
    a->autorelease();
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    // This must come first, as it reads the start scale: 2 with factor 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

}  // namespace rv

/*
 * Runs a stored function as an instant action; an empty function is skipped.
 */
#include "engine/actions/CallFunc.h"

namespace rv {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->_fn = std::move(fn);
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    if (_fn) _fn();
}

}  // namespace rv

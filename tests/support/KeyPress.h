#pragma once
// A key or pad button as the application hands it on, for fixtures without an application: down,
// a frame, up, a frame; a BACK or MENU press that no key listener takes becomes the back event.
#include <functional>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKey.h"
#include "engine/platform/Application.h"

namespace rv::test {

inline void pressKey(const char* name, bool pad, const std::function<void()>& frame) {
    const auto device = pad ? EventKey::Device::PAD : EventKey::Device::KEYBOARD;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const EventKey::Nav nav = EventKey::navOf(device, name);
    if (!events->dispatchKey(device, name, true) &&
        (nav == EventKey::Nav::BACK || nav == EventKey::Nav::MENU))
        events->dispatchCustomEvent(Application::kBackEvent);
    frame();
    events->dispatchKey(device, name, false);
    frame();
}

}  // namespace rv::test

/*
 * Wraps a button's callback so that the shared press sound starts before the action runs; an empty
 * action leaves just the sound.
 */
#include "ButtonPress.h"

#include <utility>

#include "FMODWrapper.h"

rv::MenuItemImage::Callback ButtonPress::sounding(rv::MenuItemImage::Callback action) {
    return [action = std::move(action)](rv::Ref* sender) {
        play();
        if (action) action(sender);
    };
}

void ButtonPress::play() {
    FMODWrapper* sound = FMODWrapper::getInstance();
    sound->PlaySingleEvent(sound->getEventID(SoundEvent::ButtonPress));
}

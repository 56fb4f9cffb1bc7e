/*
 * Turns SDL's name for a key or pad button into what it means for moving about a screen. The
 * constructor does this once, looking the name up in the table of its device, and the step methods
 * read only that stored result, so no later call compares strings.
 */
#include "engine/events/EventKey.h"

#include <utility>

namespace rv {
namespace {
struct NavName {
    const char* name;
    EventKey::Nav nav;
};
// SDL_GetKeyName's spelling of each key.
constexpr NavName kKeyboardNav[] = {
    {"Up", EventKey::Nav::UP},           {"W", EventKey::Nav::UP},
    {"Down", EventKey::Nav::DOWN},       {"S", EventKey::Nav::DOWN},
    {"Left", EventKey::Nav::LEFT},       {"A", EventKey::Nav::LEFT},
    {"Right", EventKey::Nav::RIGHT},     {"D", EventKey::Nav::RIGHT},
    {"Return", EventKey::Nav::ACTIVATE}, {"Keypad Enter", EventKey::Nav::ACTIVATE},
    {"Space", EventKey::Nav::ACTIVATE},  {"Escape", EventKey::Nav::BACK},
    {"AC Back", EventKey::Nav::BACK},
};
// SDL_GameControllerGetStringForButton's spelling of each button.
constexpr NavName kPadNav[] = {
    {"dpup", EventKey::Nav::UP},       {"dpdown", EventKey::Nav::DOWN}, {"dpleft", EventKey::Nav::LEFT},
    {"dpright", EventKey::Nav::RIGHT}, {"a", EventKey::Nav::ACTIVATE},  {"b", EventKey::Nav::BACK},
    {"back", EventKey::Nav::BACK},     {"start", EventKey::Nav::MENU},
};
}  // namespace

// The lookup reads _name because the parameter has already been moved from by then; this relies on
// the class declaring _name before _nav.
EventKey::EventKey(Device device, std::string name, bool pressed, bool repeat)
    : Event(Type::KEY),
      _device(device),
      _name(std::move(name)),
      _pressed(pressed),
      _repeat(repeat),
      _nav(navOf(device, _name)) {}

// Names must match exactly, case included: "b" on a pad gives BACK, while "B" on the keyboard is
// in no row and falls through to NONE.
EventKey::Nav EventKey::navOf(Device device, const std::string& name) {
    if (device == Device::KEYBOARD) {
        for (const NavName& k : kKeyboardNav)
            if (name == k.name) return k.nav;
    } else {
        for (const NavName& k : kPadNav)
            if (name == k.name) return k.nav;
    }
    return Nav::NONE;
}

int EventKey::stepX() const { return _nav == Nav::LEFT ? -1 : _nav == Nav::RIGHT ? 1 : 0; }

int EventKey::stepY() const { return _nav == Nav::UP ? 1 : _nav == Nav::DOWN ? -1 : 0; }

const char* EventKey::deviceName(Device device) { return device == Device::KEYBOARD ? "key" : "pad"; }

}  // namespace rv

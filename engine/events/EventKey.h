#pragma once
// A key of the keyboard or a button of a game pad, pressed or released. Names are SDL's own:
// keys as SDL_GetKeyName writes them ("Return", "Space", "Up", "Escape", "B"), pad buttons as the
// game-controller API writes them ("a", "b", "start", "dpup"); the left stick arrives as the four
// d-pad names. Made on the stack by whoever dispatches it; nothing keeps one after the dispatch.
//
// getNav() is what the key means for moving about a screen, the same on every screen:
//   UP / DOWN / LEFT / RIGHT  the arrow keys, W S A D, the d-pad and the left stick
//   ACTIVATE                  Return, the keypad's Enter, Space, the pad's south button (a)
//   BACK                      Escape, the back key, the pad's east button (b) and its back button
//   MENU                      the pad's start button
// Every other key or button is NONE and is only known by its name.
#include <string>

#include "engine/events/Event.h"

namespace rv {

class EventKey : public Event {
public:
    enum class Device { KEYBOARD, PAD };
    enum class Nav { NONE, UP, DOWN, LEFT, RIGHT, ACTIVATE, BACK, MENU };

    // A repeat is a press the keyboard sends again while the key is held.
    EventKey(Device device, std::string name, bool pressed, bool repeat = false);

    Device getDevice() const { return _device; }
    const std::string& getName() const { return _name; }
    bool isPressed() const { return _pressed; }
    bool isRepeat() const { return _repeat; }
    Nav getNav() const { return _nav; }
    // A direction of Nav as a step: LEFT (-1, 0), RIGHT (1, 0), UP (0, 1), DOWN (0, -1), else (0, 0).
    int stepX() const;
    int stepY() const;
    // This press took the input from the pointer to the keys (the dispatcher sets it): screens
    // only show where the keys are on such a press.
    bool isFirstOfKeys() const { return _firstOfKeys; }
    void setFirstOfKeys(bool first) { _firstOfKeys = first; }

    static Nav navOf(Device device, const std::string& name);
    // "key" or "pad", as the trace writes them.
    static const char* deviceName(Device device);

private:
    Device _device;
    std::string _name;
    bool _pressed;
    bool _repeat;
    Nav _nav;
    bool _firstOfKeys = false;
};

}  // namespace rv

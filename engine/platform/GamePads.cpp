#include "engine/platform/GamePads.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace rv {
namespace {
constexpr const char* TAG = "pad";
// Half way and a quarter of the way over the stick's range (32767): apart, so a stick resting
// near the threshold does not chatter.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 8192;
// The d-pad buttons a stick direction stands for, [axis][direction < 0, direction > 0].
constexpr const char* kStickButtons[2][2] = {{"dpleft", "dpright"}, {"dpup", "dpdown"}};
}  // namespace

GamePads::~GamePads() {
    for (auto& [instance, pad] : _pads) SDL_GameControllerClose(pad.controller);
    _pads.clear();
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::start() {
    if (_started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logW(TAG, std::string("no game pads: ") + SDL_GetError());
        return false;
    }
    _started = true;
    // Pads already plugged in are announced as added with the first events, like later ones.
    return true;
}

bool GamePads::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!_pads.count(e.cbutton.which)) return true;
            const auto button = SDL_GameControllerButton(e.cbutton.button);
            const char* name = SDL_GameControllerGetStringForButton(button);
            if (name) _button(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = _pads.find(e.caxis.which);
            if (it == _pads.end()) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) moveStick(it->second, 0, e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) moveStick(it->second, 1, e.caxis.value);
            return true;
        }
        default: return false;
    }
}

void GamePads::open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        logW(TAG, std::string("a pad was plugged in but cannot be opened: ") + SDL_GetError());
        return;
    }
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (_pads.count(instance)) {  // announced twice (plugged in while starting): keep the first
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Pad& pad = _pads[instance];
    pad.controller = controller;
    pad.name = name ? name : "a game pad";
    logI(TAG, "connected: " + pad.name);
}

void GamePads::close(int32_t instance) {
    auto it = _pads.find(instance);
    if (it == _pads.end()) return;
    // A direction held on the stick when the pad went away is let go, as a release of the pad would.
    for (int axis = 0; axis < 2; ++axis) moveStick(it->second, axis, 0);
    logI(TAG, "disconnected: " + it->second.name);
    SDL_GameControllerClose(it->second.controller);
    _pads.erase(it);
}

void GamePads::moveStick(Pad& pad, int axis, int16_t value) {
    int& held = pad.stick[axis];
    const int magnitude = std::abs(int(value));
    int now = held;
    if (magnitude >= kStickPress) now = value < 0 ? -1 : 1;
    else if (magnitude < kStickRelease) now = 0;
    if (now == held) return;
    if (held != 0) _button(kStickButtons[axis][held > 0], false);
    held = now;
    if (held != 0) _button(kStickButtons[axis][held > 0], true);
}

}  // namespace rv

#pragma once
// The game pads of a windowed run, through SDL's game-controller API. Pads plugged in before the
// start or at any time later are opened as SDL announces them and work at once; a pad pulled out
// is closed. Every button press and release is handed on by its SDL name ("a", "b", "start",
// "dpup"); the left stick counts as the d-pad (pushed past half way it presses the direction,
// back under a quarter it releases it), so a screen needs to know only the buttons.
//
// Owned by the application's host; main thread only. start() takes SDL's game-controller
// subsystem, the destructor closes the pads and gives it back.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace rv {

class GamePads {
public:
    using Button = std::function<void(const std::string& name, bool pressed)>;

    explicit GamePads(Button button) : _button(std::move(button)) {}
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // False, with one log line, when SDL cannot give pads (the run goes on with keys and touches).
    bool start();
    // Takes the pad events among SDL's (devices added and removed, buttons, the left stick);
    // false for every other event.
    bool handle(const SDL_Event& event);
    size_t count() const { return _pads.size(); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::string name;
        int stick[2] = {0, 0};  // the left stick as a d-pad: -1, 0 or 1 on x and on y
    };
    void open(int deviceIndex);
    void close(int32_t instance);
    void moveStick(Pad& pad, int axis, int16_t value);

    Button _button;
    bool _started = false;
    std::map<int32_t, Pad> _pads;  // by SDL joystick instance id
};

}  // namespace rv

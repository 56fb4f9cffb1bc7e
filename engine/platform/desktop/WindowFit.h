#pragma once
// Keeps a window the game sized itself (no --window, not full screen) inside the display's usable
// area, its frame counted: the title bar and borders are known only once the window manager has
// framed the window, a few frames after it opened, so the check runs then, once. A window that
// does not fit is shrunk (its shape kept) and moved in; the view then shows the same picture,
// smaller.
struct SDL_Window;

namespace rv {

class WindowFit {
public:
    // Does nothing when `active` is false (the player chose the size, or full screen).
    WindowFit(SDL_Window* window, bool active) : _window(window), _done(!active || !window) {}

    // Called once a frame; does nothing once it has acted.
    void step();
    bool isDone() const { return _done; }

private:
    void fit(int top, int left, int bottom, int right);

    SDL_Window* _window;
    bool _done;
    int _frames = 0;
};

}  // namespace rv

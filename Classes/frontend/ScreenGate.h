#pragma once
// Opens a screen once its files are in. A browser page downloads the later screens' assets in the
// background, packed by screen (the names --scene takes: "game", "idols", "options", "credits"):
// a screen asked for before they have arrived waits where its transition stands (the zoomed
// menu, the black between two fades, the logo) under a small progress ring, then goes on. On the
// desktop, and once everything has arrived, a screen opens at once and every timing is as before.
#include <functional>
#include <string>

namespace rv {
class Node;
}

class ScreenGate {
public:
    static bool isReady(const std::string& screen);
    // The screen is about to be opened: its files come next.
    static void prefetch(const std::string& screen);
    // Runs `open` now when the screen's files are in; otherwise shows a ring over the running
    // scene, checks once a frame on `owner`'s schedule, and runs `open` on the frame they are in
    // (the ring gone). Nothing runs if `owner` leaves the stage first.
    static void whenReady(rv::Node* owner, const std::string& screen, std::function<void()> open);

    // The ring's tag on the scene it is shown over, and its z-order there.
    static constexpr int kRingTag = 4142;
    static constexpr int kRingZ = 10000;
};

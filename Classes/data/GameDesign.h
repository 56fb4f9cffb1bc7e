#pragma once
// The game's two fixed facts about its screen and its files, for every layer of the game (the
// engine keeps defaults of its own). Plain constants.
#include <string>
#include <vector>

namespace GameDesign {

// The design space every position and size of the game is written in: points of a portrait
// screen this big, origin at the bottom left. The view always shows the whole height and as
// much width as the screen's shape allows, from kNarrowestWidth (a 9:16 phone) to kWidth (3:4):
// every screen is laid out for that range, and shapes beyond it are letterboxed.
inline constexpr float kWidth = 768.f;
inline constexpr float kHeight = 1024.f;
inline constexpr float kNarrowestWidth = 576.f;

// How small a control may be under a finger. A finger needs about 44 CSS pixels; the narrowest
// phones (360 CSS pixels across, kNarrowestWidth points) show 0.625 pixels a point, so every
// control takes touches over at least this many points each way, whatever its picture.
inline constexpr float kMinimumTouchPoints = 72.f;

// Drawn beside or above the screens on the shapes they are not laid out for: the temple, out of
// focus.
inline constexpr const char* kLetterboxImage = "letterbox.png";

// The folders of the asset root a file name is looked for in, in this order: pictures and their
// descriptions, the level data, the sound banks.
inline const std::vector<std::string>& searchPaths() {
    static const std::vector<std::string> paths = {"SD", "Data", "Sound"};
    return paths;
}

}  // namespace GameDesign

#pragma once
// The game's two fixed facts about its screen and its files, for every layer of the game (the
// engine keeps defaults of its own). Plain constants.
#include <string>
#include <vector>

namespace GameDesign {

// The design space every position and size of the game is written in: points of a portrait
// screen this big, origin at the bottom left. The view always shows the whole height and as
// much width as the screen's shape allows.
inline constexpr float kWidth = 768.f;
inline constexpr float kHeight = 1024.f;

// The folders of the asset root a file name is looked for in, in this order: pictures and their
// descriptions, the level data, the sound banks.
inline const std::vector<std::string>& searchPaths() {
    static const std::vector<std::string> paths = {"SD", "Data", "Sound"};
    return paths;
}

}  // namespace GameDesign

#pragma once
// What makes one tap lesson different from the others. The three lessons share their dialog,
// faces, hands and timeline (TapTutorial); everything that differs between them is one row of
// data here, so the whole difference between the lessons can be read in one table.
#include <array>

// How the demonstration is played on the click tiles.
enum class TapDemo {
    // Show: the tile glows fully with its symbol sound. Tap: the short press glow, which stays on
    // its brightest frame, and the symbol sound again.
    GlowSymbol,
    // Show: the coin is revealed (spin and brightening) with a burst and the coin sound. Tap:
    // another burst and the coin sound; the coin stays in view.
    RevealCoin,
};

struct TapLessonTile {
    int type;  // a GameTile type: 0..4 a path symbol, 6 a whole coin
    int col;
    int row;
};

struct TapLesson {
    const char* name;                    // the lesson's class, for the trace
    std::array<TapLessonTile, 3> tiles;  // the demonstration board, in creation order
    int clickCount;                      // tiles tapped together: 1, or 2 for a double node
    std::array<int, 2> clicks;           // indices into `tiles`; hand i points at tiles[clicks[i]]
    bool mirrorFirstHand;                // two hands tapping side by side: the first one turned over
    TapDemo demo;
    // The rule in words, one line on the panel under the demonstration. Short enough for the
    // narrowest view at full size (TapTutorial::kLineFontSize).
    const char* line;
};

// clang-format off
inline constexpr TapLesson kSingleClickLesson{
    "TutorialSingleClick", {{{0, 2, 0}, {1, 1, 0}, {2, 2, 1}}}, 1, {2, -1}, false, TapDemo::GlowSymbol,
    "Watch, then tap the path back from the start"};
inline constexpr TapLesson kDoubleClickLesson{
    "TutorialDoubleClick", {{{0, 2, 0}, {1, 1, 0}, {2, 2, 1}}}, 2, {2, 1},  true,  TapDemo::GlowSymbol,
    "Two tiles light together: tap both"};
inline constexpr TapLesson kCoinClickLesson{
    "TutorialCoinClick",   {{{0, 2, 0}, {1, 1, 0}, {6, 2, 1}}}, 1, {2, -1}, false, TapDemo::RevealCoin,
    "Tap a revealed coin to collect it"};
// clang-format on

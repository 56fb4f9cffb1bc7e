#pragma once
// Pausing a board: Escape, the back key, the pad's start or the pause button in the corner opens
// the pause panel; while it is up the board's clock stands still and the music is ducked. Part of
// its GameLayer, which owns it and whose pause methods forward here.
//
// Standing still means: every action, schedule and touch listener of the layer's subtree is
// paused (path steps, the start and hand-over delays, glows, the explorer, particles, tiles and
// idols), the tick judges nothing, and the board clock that tap times and the pair window read
// leaves out the paused time. Resuming undoes exactly that, so the board goes on from the very
// frame it stopped on. The panel itself is the one subtree left running.
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Node.h"

namespace rv {
class MenuItemImage;
}
class GameLayer;
class PausePanel;

class PauseControl {
  public:
    // Tucked into the bottom-left corner, below the lowest cells of the board's first columns and
    // beside the left pedestal: the notes and the chest fill the top corners.
    static constexpr float kButtonScale = 0.33f;
    static constexpr float kButtonInset = 36.f;
    static constexpr float kButtonY = 36.f;
    static constexpr int kButtonZ = 13;
    // Above the tutorials and the new-idol notice (18).
    static constexpr int kPanelZ = 20;

    explicit PauseControl(GameLayer& layer) : layer(layer) {}
    PauseControl(const PauseControl&) = delete;
    PauseControl& operator=(const PauseControl&) = delete;

    // The pause button and the back key's listener; on entry.
    void createControls();
    // The back key's listener gone, the music no longer ducked; on exit.
    void dropControls();

    // Refused before the board has entered, while paused, and once the play on it is over.
    bool canPause() const;
    void pauseBoard();
    void resumeBoard();
    bool isBoardPaused() const { return panel != nullptr; }
    // The play on this board is over (path complete, game over) or running again (the Cat's
    // reset): no pausing then, no pause button, and no keys' cursor on the board.
    void setPlayOver(bool over);
    bool isPlayOver() const { return playOver; }

    PausePanel* getPausePanel() const { return panel; }
    rv::MenuItemImage* getPauseButton() const { return button; }
    // Milliseconds of the engine clock without the time spent paused.
    int64_t boardTimeMs() const;

  private:
    void freeze();
    void thaw();

    GameLayer& layer;
    rv::MenuItemImage* button = nullptr;  // child of the menu tagged GameLayer::kPauseButtonTag
    PausePanel* panel = nullptr;          // child of the layer while the board is paused
    rv::RefPtr<rv::EventListenerCustom> backListener;
    std::vector<rv::RefPtr<rv::Node>> frozenNodes;
    double pauseBeganAt = 0.0;   // engine seconds
    double pausedSeconds = 0.0;  // engine time spent paused on this layer
    bool playOver = false;
};

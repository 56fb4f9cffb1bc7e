#pragma once
// A short lesson played over the game scene, the common part of TutorialSingleClick,
// TutorialDoubleClick and TutorialCoinClick: a dialog slides down from the top, a three-tile
// demonstration board grows inside it with the lesson's rule in one line of words under it, a
// worried face appears, a hand (two for a double node)
// taps the lit tile, the face turns happy, the dialog slides away and the lesson dispatches
// "TUT_OVER" with itself as user data. What differs between the lessons is a TapLesson row.
//
// The whole lesson is one action sequence on the layer, started when the layer enters the scene,
// and it always ends with "TUT_OVER" exactly kTutOverAt seconds later: the lesson takes no input
// and nothing the player does shortens it. The game scene removes the lesson (with cleanup) on
// "TUT_OVER"; removed earlier, the lesson simply stops and dispatches nothing.
//
// Ownership: every node is a child of the lesson; the hand, click tile and board pointers are
// non-owning views of those children (valid while the lesson is alive). The hand animations are
// retained by the lesson for its whole life. Main thread only.
#include <string>
#include <vector>

#include "TapLesson.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Layer.h"

namespace rv {
class Label;
class Sprite;
}  // namespace rv
class GameTile;
class RV_Tile;

class TapTutorial : public rv::Layer {
  public:
    // Children.
    static constexpr int kDialogZ = 1;
    static constexpr int kBoardTag = 145, kBoardZ = 2;
    static constexpr int kWorriedTag = 146, kWorriedZ = 3;
    static constexpr int kHappyTag = 147, kHappyZ = 2;
    static constexpr int kHandTag = 148, kSecondHandTag = 149, kHandZ = 3;
    static constexpr int kCoinBurstZ = 8;
    // The lesson's line of words, on the panel under the demonstration board.
    static constexpr int kLineTag = 150, kLineZ = 2;
    static constexpr float kLineFontSize = 25.f;
    // Above the dialog's lower edge (in the band inside its frame), and the least room kept
    // clear at either side of the line, inside the frame or the screen, whichever is narrower.
    static constexpr float kLineAboveDialogBottom = 80.f;
    static constexpr float kLineSideRoom = 24.f;
    // Where the demonstration board sits in the lesson (points).
    static constexpr float kBoardOffsetX = -22.f, kBoardOffsetY = -50.f;
    // The lesson waits this far above its place, out of view, and slides down by it.
    static constexpr float kSlide = 500.f;

    // The timeline, seconds from entering.
    static constexpr float kSlideInAt = 1.0f;   // 1.0 s slide down
    static constexpr float kBoardAt = 2.0f;     // step 0: board and faces
    static constexpr float kShowAt = 3.75f;     // step 1: the tile(s) to tap light up
    static constexpr float kHandAt = 4.5f;      // step 2: the hand(s) tap
    static constexpr float kTapAt = 5.0f;       // step 3: the tap lands
    static constexpr float kHappyAt = 5.4f;     // step 4: the face turns happy
    static constexpr float kSlideOutAt = 6.9f;  // 1.0 s slide up
    static constexpr float kTutOverAt = 7.9f;   // step 5: "TUT_OVER"

    static constexpr int kHandFrames = 8;
    static constexpr float kHandFrameDelay = 0.06f;
    static constexpr float kPressFrameDelay = 0.03f;  // the tap's glow: the first four glow frames
    static constexpr int kPressFrames = 4;

    // Dialog, hand animation(s) and hand(s); the lesson is moved kSlide points up. False when
    // the base layer cannot be initialised.
    bool init() override;
    // Starts the timeline (once for the lesson's life, so a re-added lesson does not run it
    // twice nor dispatch "TUT_OVER" twice).
    void onEnter() override;

    // Makes each hand fully opaque and plays its tap animation once on it (found by tag).
    void PlayHandAnim();
    // Fades the worried face out in 0.25 s and shows the happy face at once.
    void FadeExpressions();

    // The board's cell-to-screen conversion moved by (-21 s, -54 s), near the board's own offset,
    // so that a hand placed with it points at a demonstration tile. Lesson coordinates.
    rv::Vec2 convertHexCoordToSS(int col, int row) const;

    const TapLesson& getLesson() const { return _lesson; }
    // The demonstration board (tag 145); null before step 0.
    GameTile* getBoard() const { return _board; }
    // Click tile `i` (0, or 1 in the double lesson); null before step 0 or for a bad index.
    RV_Tile* clickTile(size_t i) const { return i < _clickTiles.size() ? _clickTiles[i] : nullptr; }
    void setClickTileAt(size_t i, RV_Tile* tile);
    rv::Sprite* hand(size_t i) const { return i < _hands.size() ? _hands[i] : nullptr; }
    rv::Animation* handAnimation(size_t i) const;
    // The line of words (tag 150), made with the dialog; null when the font is missing.
    rv::Label* line() const { return _line; }

  protected:
    explicit TapTutorial(const TapLesson& lesson);

    // Allocates, initialises and autoreleases a lesson of type T; null when init fails.
    template <class T>
    static T* make() {
        T* lesson = new T();
        if (!lesson->init()) {
            lesson->release();
            return nullptr;
        }
        lesson->autorelease();
        return lesson;
    }

  private:
    void runTimeline();
    // The steps of the timeline.
    void buildBoard();
    void showClickTiles();
    void landTap();
    void finish();

    void addLine(const rv::Sprite& dialog);
    void addFaces();
    void addCoinBurst(RV_Tile* coinTile);
    void playSymbolSound(RV_Tile* tile);
    void playCoinSound();

    const TapLesson& _lesson;
    std::vector<rv::Sprite*> _hands;
    std::vector<rv::RefPtr<rv::Animation>> _handAnims;
    std::vector<RV_Tile*> _clickTiles;
    GameTile* _board = nullptr;
    rv::Label* _line = nullptr;
    bool _timelineStarted = false;
};

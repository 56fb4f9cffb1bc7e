#pragma once
// The treasure chest after a completed board: the walkway rises, the explorer runs up, the lid
// opens, the treasure (black coin, coin, gem, or today's Monkey) rises and flies off, the gold is
// paid, and 5.2 s after the lid opened the new-idol notice or the next board follows. Part of
// its GameLayer, which owns it and whose chest methods (openTreasure, setTreasureSequence, ...)
// forward here.
//
// openTreasure() runs two sequences side by side, one on the lid and one on the treasure; the
// treasure's carries the whole timeline, so nothing else needs to be kept in step with it. The
// treasure and the effects are children of the layer. Input stays locked throughout.
#include <cstdint>
#include <optional>

#include "engine/base/Color.h"

namespace rv {
class Sprite;
}
class GameLayer;

class ChestSequence {
  public:
    static constexpr float kRaiseToRun = 1.0f;  // "PATH_COMPLETE" to the explorer's run
    static constexpr float kRunToOpen = 1.5f;   // the run to the lid opening
    static constexpr float kChestTop = 990.f;
    static constexpr float kTreasureStartY = 995.f;

    explicit ChestSequence(GameLayer& layer) : layer(layer) {}
    ChestSequence(const ChestSequence&) = delete;
    ChestSequence& operator=(const ChestSequence&) = delete;

    // From the completed path to the lid: the unused tiles rise, the explorer runs, the chest
    // opens (timed on the layer).
    void start();
    // The moment the path is complete: draws what the chest holds and has the save record the
    // board and that gold at once (PlayerStats::recordCompletedBoard); the treasure sequence
    // shows that draw.
    void recordCompletedBoard();
    void openTreasure();
    void setLidSequence();
    void playTreasureParticle();
    void LidNoVis();
    // The treasure drawn at the path's completion (or drawn now, when there was none), what it
    // pays, and its sequence.
    void setTreasureSequence();
    void SetTreasureZ(int z);

    // The chest's gold value: 0 until the treasure is drawn, then what it pays.
    int32_t coinsToAdd() const { return coins; }
    // Null until the treasure is drawn; a child of the layer from then on.
    rv::Sprite* treasure() const { return treasureSprite; }
    // A gem's colour by the draw (0..9); red for any other index.
    static rv::Color3B GemColor(int index);

  private:
    // What the chest holds: the first draw r (mod 100), whether the Monkey waits in it, the
    // gem's colour and the gold it pays.
    struct ChestDraw {
        long r = 0;
        bool monkeyFound = false;
        int gemColour = 0;
        int32_t gold = 0;
    };
    ChestDraw drawTreasure();
    void creditTreasure(bool monkeyFound, bool blackCoin);
    void afterTreasure(bool monkeyFound);

    GameLayer& layer;
    std::optional<ChestDraw> chestDraw;  // drawn at the path's completion, shown by the sequence
    rv::Sprite* treasureSprite = nullptr;
    int32_t coins = 0;
};

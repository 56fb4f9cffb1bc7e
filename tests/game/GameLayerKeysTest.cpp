// The board by keys: the cursor's tap is a touch's tap, B / E (the pad's x / y) are the idols on
// the pedestals, Escape and the pad's start pause and resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardCursor.h"
#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "Idol.h"
#include "PausePanel.h"
#include "PlayerStats.h"

namespace {

class GameLayerKeysTest : public GameFixture {
protected:
    // The trace from `from` on, as the game plays it: no touch, key, cursor or focus lines.
    std::vector<std::string> playFrom(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < traceLines.size(); ++i) {
            const std::string& l = traceLines[i];
            bool input = false;
            for (const char* kind : {" touch ", " key ", " pad ", " cursor ", " focus ", " log "})
                input = input || l.find(kind) != std::string::npos;
            if (!input) out.push_back(l);
        }
        return out;
    }
    void arm(int id) { stats()->idols[size_t(id)].activeAtPlayStart = true; }
    Idol* idol(int tag) const { return dynamic_cast<Idol*>(layer->getChildByTag(tag)); }
};

// A touch on the path's first tile and Return on it (the cursor starts there) in the same frame
// play the same game: events, glows, sounds and states, on the same frames.
TEST_F(GameLayerKeysTest, ReturnUnderTheCursorPlaysAsATouchOnTheTile) {
    std::vector<std::string> byTouch, byKey;
    for (bool keys : {false, true}) {
        resetWorld();
        ASSERT_NE(startGame(), nullptr);
        if (keys) key("Down");  // shows the cursor while the path is shown, moves nothing
        ASSERT_TRUE(untilPlayerTurn());
        const size_t from = traceLines.size();
        if (keys) {
            EXPECT_TRUE(layer->getBoard()->getCursor()->isShown());
            EXPECT_EQ(layer->getBoard()->getCursor()->getCol(), nodeTile(0)->cellCol);
            key("Return");
        } else {
            press(nodeTile(0));
            frame();
            frame();
        }
        runFor(3.0);
        (keys ? byKey : byTouch) = playFrom(from);
    }
    ASSERT_GT(byTouch.size(), 5u);
    EXPECT_EQ(byKey, byTouch);
}

TEST_F(GameLayerKeysTest, TheIdolsOnThePedestalsAnswerTheirKeysAsATouch) {
    struct Case {
        const char* key;
        bool pad;
        int id;
        int tag;
    };
    for (const Case& c : {Case{"B", false, PlayerStats::kBat, GameLayer::kBatIdolTag},
                          Case{"x", true, PlayerStats::kBat, GameLayer::kBatIdolTag},
                          Case{"E", false, PlayerStats::kEagle, GameLayer::kEagleIdolTag},
                          Case{"y", true, PlayerStats::kEagle, GameLayer::kEagleIdolTag}}) {
        SCOPED_TRACE(c.key);
        resetWorld();
        arm(PlayerStats::kBat);
        arm(PlayerStats::kEagle);
        ASSERT_NE(startGame(), nullptr);
        key(c.key, c.pad);
        EXPECT_TRUE(stats()->idols[size_t(c.id)].active) << "not in the game's turn";
        ASSERT_TRUE(untilPlayerTurn());
        // Paused, the board stands still and so do its idols.
        key("Escape");
        ASSERT_TRUE(layer->isBoardPaused());
        key(c.key, c.pad);
        EXPECT_TRUE(stats()->idols[size_t(c.id)].active);
        key("Escape");
        ASSERT_FALSE(layer->isBoardPaused());
        traceLines.clear();
        key(c.key, c.pad);
        EXPECT_EQ(traced("event IDOL_CLICKED").size(), 1u);
        EXPECT_FALSE(stats()->idols[size_t(c.id)].active) << "used up";
        if (c.id == PlayerStats::kBat) {
            EXPECT_EQ(traced("glow " + std::to_string(nodeTile(0)->cellCol) + " " +
                             std::to_string(nodeTile(0)->cellRow) + " full")
                          .size(),
                      1u);
        } else {
            EXPECT_TRUE(layer->isInputLocked()) << "the Eagle replays the path";
        }
    }
}

TEST_F(GameLayerKeysTest, EscapeAndThePadsStartPauseAndTheFocusResumes) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_TRUE(untilPlayerTurn());
    key("start", true);
    ASSERT_TRUE(layer->isBoardPaused());
    EXPECT_EQ(traced("focus PausePanel Resume").size(), 1u);
    key("a", true);  // Resume is focused
    EXPECT_FALSE(layer->isBoardPaused());
    key("Escape");
    EXPECT_TRUE(layer->isBoardPaused());
    key("Escape");
    EXPECT_FALSE(layer->isBoardPaused());
    EXPECT_EQ(traced("pause on").size(), 2u);
    EXPECT_EQ(traced("pause off").size(), 2u);
}

}  // namespace

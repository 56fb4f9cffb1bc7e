// The three tap lessons on their own, on the simulated clock: the timeline to "TUT_OVER", what is
// in view when, the faces, the hands, the demonstration board and the sounds of each lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameLayer.h"
#include "GameTile.h"
#include "HexGeometry.h"
#include "LessonFixture.h"
#include "PlayerStats.h"
#include "TapTutorial.h"
#include "TutorialDoubleClick.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Tests compare the returned pointer with a sprite's current frame, so equality means the very
// same cached frame, not just a similar picture.
rv::SpriteFrame* frameNamed(const std::string& name) {
    return rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Goes through the content box rather than the position, so the node's anchor point does not
// matter.
rv::Vec2 worldCentre(rv::Node* node) {
    const rv::Size size = node->getContentSize();
    return node->convertToWorldSpace(rv::Vec2(size.width / 2.f, size.height / 2.f));
}

// The lesson returns null past its last hand, which ends the loop. Index i here matches
// clickTile(i).
std::vector<rv::Sprite*> handsOf(TapTutorial* lesson) {
    std::vector<rv::Sprite*> hands;
    for (size_t i = 0; lesson->hand(i); ++i) hands.push_back(lesson->hand(i));
    return hands;
}

// Adds the bare parameter interface, since LessonFixture already brings in ::testing::Test and
// TestWithParam would bring a second copy of it.
class LessonTest : public LessonFixture, public ::testing::WithParamInterface<LessonCase> {};

// The case names become test names, so each entry of kAllLessons needs a unique one made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lessons, LessonTest, ::testing::ValuesIn(kAllLessons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LessonTest, EndsWithTutOverExactly7_9sAfterEnteringWhateverThePlayerTaps) {
    ASSERT_NE(enter(GetParam().kind), nullptr);
    // Taps all over the dialog and the demonstration tiles, every 0.3 s, through the real input
    // path: the lesson takes no input and is not hurried by any.
    int n = 0;
    // Runs on past 7.9 s so that a second dispatch would be counted too.
    while (sinceEntry() < 9.5) {
        // The two strides with their remainders scatter the taps over x 60..709 and y 560..1019.
        // For n = 7, x is 60 + 679 % 650 = 89 and y is 560 + 427 = 987.
        const float x = float(60 + (n * 97) % 650), y = float(560 + (n * 61) % 460);
        // Two touches at once, so the double lesson is offered a pair as well.
        tap({{x, y}, {x + 40.f, y - 30.f}});
        // Leaves one frame of the 0.3 s period to the tap itself.
        runFor(0.3 - 1.0 / 60.0);
        ++n;
    }
    ASSERT_EQ(tutOvers.size(), 1u);
    EXPECT_NEAR(tutOvers[0].at, 7.9, 1e-3);  // on the very frame the clock reaches 7.9 s
    EXPECT_EQ(tutOvers[0].userData, static_cast<void*>(lesson));
    // No tile of the demonstration board may answer the taps as a playable one would.
    EXPECT_TRUE(traced("event TILE_SELECTED").empty());
}

TEST_P(LessonTest, NothingInViewBeforeOneSecondNorAfterTutOver) {
    ASSERT_NE(enter(GetParam().kind), nullptr);
    // The check comes before the frame, so the moment of entry is covered as well; the last frame
    // checked is the one at 0.983 s.
    while (sinceEntry() < 1.0 - 1e-4) {
        ASSERT_FALSE(anythingInView()) << "at " << sinceEntry();
        frame();
    }
    runToLessonTime(1.5);
    EXPECT_TRUE(dialogInView());  // sliding down
    // The times must ascend, because runToLessonTime can't go back.
    for (double t : {2.0, 3.0, 4.5, 6.0, 6.9}) {
        runToLessonTime(t);
        EXPECT_TRUE(dialogInView()) << "at " << t;
    }
    // Stops on the dispatching frame itself. The first pass of the loop below checks that same
    // frame, so everything must already be hidden when "TUT_OVER" goes out.
    runToLessonTime(7.9);
    ASSERT_EQ(tutOvers.size(), 1u);
    // Left in place (nobody removes it here), the lesson stays out of view, bursts included.
    while (sinceEntry() < 10.0) {
        ASSERT_FALSE(anythingInView()) << "at " << sinceEntry();
        frame();
    }
}

TEST_P(LessonTest, WorriedFaceFrom2sUntil5_4sThenTheHappyOne) {
    ASSERT_NE(enter(GetParam().kind), nullptr);
    // The last frame before 2.0 s: the faces must not even exist yet, whereas at 2.0 both are
    // there at opacity 0.
    runToLessonTime(1.98);
    EXPECT_EQ(lesson->getChildByTag(TapTutorial::kWorriedTag), nullptr);
    EXPECT_EQ(lesson->getChildByTag(TapTutorial::kHappyTag), nullptr);

    // The worried face gets a range because some samples fall in the middle of a fade; equal
    // bounds demand an exact opacity. The happy face has no fade to allow for.
    struct Sample {
        double t;
        int worriedMin, worriedMax, happy;
    };
    // At 2.5 s the worried face is about half faded in (127 of 255). 5.38 stops on frame 323, one
    // before 5.4 s; at 5.45, three frames after 5.4 s, it is fading out while the happy face is
    // already at full opacity.
    const Sample samples[] = {
        {2.0, 0, 0, 0},        {2.5, 100, 155, 0}, {3.0, 255, 255, 0}, {5.38, 255, 255, 0},
        {5.45, 150, 254, 255}, {5.65, 0, 0, 255},  {6.5, 0, 0, 255},
    };
    for (const Sample& s : samples) {
        runToLessonTime(s.t);
        rv::Node* worried = lesson->getChildByTag(TapTutorial::kWorriedTag);
        rv::Node* happy = lesson->getChildByTag(TapTutorial::kHappyTag);
        ASSERT_NE(worried, nullptr);
        ASSERT_NE(happy, nullptr);
        EXPECT_GE(worried->getOpacity(), s.worriedMin) << "at " << s.t;
        EXPECT_LE(worried->getOpacity(), s.worriedMax) << "at " << s.t;
        EXPECT_EQ(happy->getOpacity(), s.happy) << "at " << s.t;
    }
    // Both faces in one place near the top right of the dialog, the worried one in front.
    rv::Node* worried = lesson->getChildByTag(TapTutorial::kWorriedTag);
    rv::Node* happy = lesson->getChildByTag(TapTutorial::kHappyTag);
    const rv::Size visible = rv::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(worried->getPositionX(), 0.72f * visible.width);
    EXPECT_FLOAT_EQ(worried->getPositionY(), visible.height - worried->getContentSize().height / 2.f);
    EXPECT_EQ(happy->getPosition(), worried->getPosition());
    EXPECT_FLOAT_EQ(happy->getScale(), 0.6f);
    // The worried face has to be in front, since the happy one appears at full opacity at once and
    // is uncovered by the fade.
    EXPECT_GT(worried->getLocalZOrder(), happy->getLocalZOrder());
}

TEST_P(LessonTest, HandsAppearAt4_5sAndTapTogetherOnTheirTiles) {
    ASSERT_NE(enter(GetParam().kind), nullptr);
    const std::vector<rv::Sprite*> hands = handsOf(lesson);
    // Later checks index the hands by click tile, so a wrong count stops the test here.
    ASSERT_EQ(hands.size(), GetParam().kind == LessonKind::Double ? 2u : 1u);
    EXPECT_EQ(lesson->getChildByTag(TapTutorial::kHandTag), hands[0]);
    if (hands.size() == 2) {
        EXPECT_EQ(lesson->getChildByTag(TapTutorial::kSecondHandTag), hands[1]);
        EXPECT_TRUE(hands[0]->isFlippedX());
        EXPECT_FALSE(hands[1]->isFlippedX());
    } else {
        EXPECT_FALSE(hands[0]->isFlippedX());
        EXPECT_EQ(lesson->getChildByTag(TapTutorial::kSecondHandTag), nullptr);
    }

    // Late enough for the click tiles to exist, as they are made with the board at 2 s, and still
    // before the hands show.
    runToLessonTime(4.4);
    for (rv::Sprite* hand : hands) EXPECT_EQ(hand->getOpacity(), 0);
    // Each hand points at its own click tile: its anchor lies near the tile's centre.
    for (size_t i = 0; i < hands.size(); ++i) {
        RV_Tile* tile = lesson->clickTile(i);
        ASSERT_NE(tile, nullptr);
        // A position is in the parent's space, so the parent converts it. The result is the world
        // place of the hand's anchor.
        const rv::Vec2 finger = hands[i]->getParent()->convertToWorldSpace(hands[i]->getPosition());
        const rv::Vec2 centre = worldCentre(tile);
        EXPECT_LT(std::hypot(finger.x - centre.x, finger.y - centre.y), 8.f) << "hand " << i;
    }

    // The tap animation: eight frames of 0.06 s from 4.5 s, every hand on the same frame.
    for (int k = 0; k < TapTutorial::kHandFrames; ++k) {
        // The extra 0.03 s samples the middle of each animation frame, away from its edges. For k
        // = 2 that is 4.65 s, inside 4.62..4.68, where Hand_3.png is due: file names count from 1,
        // k from 0.
        runToLessonTime(4.5 + 0.06 * k + 0.03);
        const std::string name = "Hand_" + std::to_string(k + 1) + ".png";
        for (rv::Sprite* hand : hands) {
            EXPECT_EQ(hand->getOpacity(), 255);
            EXPECT_EQ(hand->getSpriteFrame(), frameNamed(name)) << "at frame " << k;
        }
    }
    // The animation ends at 4.5 + 8 * 0.06 = 4.98 s; a second later the hands must still hold the
    // last picture rather than loop or reset.
    runToLessonTime(6.0);
    for (rv::Sprite* hand : hands) EXPECT_EQ(hand->getSpriteFrame(), frameNamed("Hand_8.png"));
}

TEST_P(LessonTest, DemonstrationBoardIsBuiltAt2sFromTheLessonsTable) {
    ASSERT_NE(enter(GetParam().kind), nullptr);
    runToLessonTime(1.98);
    EXPECT_EQ(lesson->getChildByTag(TapTutorial::kBoardTag), nullptr);
    EXPECT_EQ(lesson->clickTile(0), nullptr);
    runToLessonTime(2.0);
    // The cast also checks that the demonstration uses the game's own board class.
    auto* board = dynamic_cast<GameTile*>(lesson->getChildByTag(TapTutorial::kBoardTag));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board, lesson->getBoard());
    EXPECT_EQ(board->getPosition(), rv::Vec2(-22.f, -50.f));
    EXPECT_EQ(board->getLocalZOrder(), 2);

    // The click tiles are the tiles made for the table's click cells, of the table's types.
    const TapLesson& table = lesson->getLesson();
    for (int c = 0; c < table.clickCount; ++c) {
        // The table's clicks are indexes into its tiles, so click c is described by
        // tiles[clicks[c]].
        const TapLessonTile& want = table.tiles[size_t(table.clicks[size_t(c)])];
        RV_Tile* tile = lesson->clickTile(size_t(c));
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->hasCell);
        EXPECT_EQ(tile->cellCol, want.col);
        EXPECT_EQ(tile->cellRow, want.row);
        EXPECT_EQ(tile->tileType, want.type);
    }
    // Three stones, or two and a coin tile: everything the sheet holds.
    EXPECT_EQ(board->getChildren().size(), 3u);
}

TEST_P(LessonTest, ReleasesItsHandAnimationsWhenRemovedEarlyAndNeverDispatches) {
    ASSERT_NE(enter(GetParam().kind), nullptr);
    // Holding a reference keeps the animations alive after the lesson is gone, so their counts can
    // still be read at the end.
    std::vector<rv::RefPtr<rv::Animation>> anims;
    for (size_t i = 0; lesson->handAnimation(i); ++i) anims.emplace_back(lesson->handAnimation(i));
    // With an empty list the count check at the end would pass without testing anything.
    ASSERT_FALSE(anims.empty());
    runToLessonTime(4.7);  // mid tap
    lesson->removeFromParentAndCleanup(true);
    // The removal may have destroyed the lesson, so the fixture's pointer must not be used again.
    lesson = nullptr;
    // Reaches 10.7 s on the lesson's clock, well past the 7.9 s at which it would have dispatched.
    runFor(6.0);
    EXPECT_TRUE(tutOvers.empty());
    // A higher count would mean the lesson, or an action cut off in mid tap, still holds the
    // animation.
    for (const auto& anim : anims) EXPECT_EQ(anim->getReferenceCount(), 1u);  // only ours is left
}

// The demonstrations differ by lesson: what lights, what sounds, and when.
struct DemoCase {
    LessonKind kind;
    std::vector<std::string> glows;   // "T.TT detail" since entry
    std::vector<std::string> sounds;  // the same, slot numbers dropped
};

// Cuts the last word of each tracked line, so "5.00 sound tracked NAME 2" becomes "5.00 sound
// tracked NAME". Oneshot lines pass unchanged. The list is taken by value, so the caller's lines
// stay as they were.
std::vector<std::string> withoutSlots(std::vector<std::string> lines) {
    for (std::string& line : lines)
        if (line.find(" tracked ") != std::string::npos) line = line.substr(0, line.rfind(' '));
    return lines;
}

TEST_F(LessonFixture, EachLessonLightsAndSoundsItsOwnTilesAt3_75sAndOnTheTapAt5s) {
    // A prefix: the cases append the digit that tells one symbol's sound from another's.
    const std::string symbol = "sound oneshot event:/SFX/Symbol Appear/RV_SFX_Symbol_A.";
    const std::string coin = "sound tracked event:/SFX/FOLEY/RV_SFX_Coin_Appear_01_alt_Shorter";
    // Each list is complete and in order, so an extra line fails as well. The tap at 5 s adds
    // sounds but no glow line, and the coin lesson has no glow line at all.
    const DemoCase cases[] = {
        {LessonKind::Single, {"3.75 glow 2 1 full"}, {"3.75 " + symbol + "3", "5.00 " + symbol + "3"}},
        // Both tiles together: glows and sounds on one frame, the first click tile first.
        {LessonKind::Double,
         {"3.75 glow 2 1 full", "3.75 glow 1 0 full"},
         {"3.75 " + symbol + "3", "3.75 " + symbol + "2", "5.00 " + symbol + "3", "5.00 " + symbol + "2"}},
        {LessonKind::Coin, {}, {"3.75 " + coin, "5.00 " + coin}},
    };
    for (const DemoCase& c : cases) {
        // Names the lesson in a failure by its enum number: 0 single, 1 double, 2 coin.
        SCOPED_TRACE(int(c.kind));
        restart();
        ASSERT_NE(enter(c.kind), nullptr);
        // Past the end at 7.9 s, so the lists cover the whole timeline.
        runToLessonTime(8.0);
        EXPECT_EQ(tracedSinceEntry("glow"), c.glows);
        EXPECT_EQ(withoutSlots(tracedSinceEntry("sound")), c.sounds);
        EXPECT_EQ(tutOvers.size(), 1u);
    }
}

TEST_F(LessonFixture, TheTapLeavesEachSymbolOnItsBrightestFrame) {
    // The coin lesson is left out because its demonstration lights no symbol.
    for (LessonKind kind : {LessonKind::Single, LessonKind::Double}) {
        restart();
        ASSERT_NE(enter(kind), nullptr);
        // The show glow runs from 3.75 to 4.15 s and the tap comes at 5 s, so 4.9 lies in the dark
        // stretch between.
        runToLessonTime(4.9);  // the 0.4 s show glow is over and back to dark
        const size_t count = kind == LessonKind::Double ? 2 : 1;
        for (size_t i = 0; i < count; ++i) {
            RV_Tile* tile = lesson->clickTile(i);
            ASSERT_NE(tile, nullptr);
            // Guards the indexes 0, 1 and 3 used below.
            ASSERT_EQ(tile->glowFrames.size(), 8u);
            EXPECT_EQ(tile->getSpriteFrame(), tile->glowFrames[0].get());
        }
        // One and a half glow frames of 0.03 s after the tap, 5.045 s, is the middle of the second
        // frame, hence index 1.
        runToLessonTime(5.0 + 0.03 * 1.5);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(lesson->clickTile(i)->getSpriteFrame(), lesson->clickTile(i)->glowFrames[1].get());
        // Index 3 is due from 5.09 s. The check at 5.15 shows it was reached, the one at 7.0 that
        // it is held and does not fall back to dark.
        for (double t : {5.15, 7.0}) {
            runToLessonTime(t);
            for (size_t i = 0; i < count; ++i)
                EXPECT_EQ(lesson->clickTile(i)->getSpriteFrame(), lesson->clickTile(i)->glowFrames[3].get())
                    << "at " << t;
        }
    }
}

TEST_F(LessonFixture, TheCoinIsRevealedWithBurstsOnItAndStaysInView) {
    GameLayer::GetPlayerStats()->idols[3].active = true;  // the Snake would take a revealed coin by itself
    ASSERT_NE(enter(LessonKind::Coin), nullptr);
    // Just before the reveal at 3.75 s, so the coin's dark colour and the lack of bursts can be
    // checked first.
    runToLessonTime(3.7);
    RV_Tile* coinTile = lesson->clickTile(0);
    ASSERT_NE(coinTile, nullptr);
    ASSERT_TRUE(coinTile->isCoinTile);
    ASSERT_NE(coinTile->coin, nullptr);
    EXPECT_EQ(coinTile->coin->getColor(), rv::Color3B(75, 75, 75));  // still dark

    // Collects the bursts anew on each call, because the lesson's children change as the timeline
    // runs.
    auto bursts = [&] {
        std::vector<rv::ParticleSystemQuad*> out;
        for (rv::Node* child : lesson->getChildren())
            if (auto* p = dynamic_cast<rv::ParticleSystemQuad*>(child)) out.push_back(p);
        return out;
    };
    EXPECT_TRUE(bursts().empty());
    runToLessonTime(3.75);
    ASSERT_EQ(bursts().size(), 1u);
    // The tile's position is in the board's space, while the burst is a child of the lesson.
    // Adding the board's own position (-22, -50) brings the two into one space.
    const rv::Vec2 burstAt = coinTile->getPosition() + rv::Vec2(-22.f, -50.f);
    EXPECT_EQ(bursts()[0]->getPosition(), burstAt);
    // Above the board, which sits at order 2.
    EXPECT_EQ(bursts()[0]->getLocalZOrder(), 8);

    runToLessonTime(4.3);
    EXPECT_EQ(coinTile->coin->getColor(), rv::Color3B(255, 255, 255));
    runToLessonTime(5.0);
    bool second = false;
    // The first burst may still be a child at this point, so the check looks for an active one on
    // the coin instead of counting them.
    for (rv::ParticleSystemQuad* p : bursts()) second |= p->getPosition() == burstAt && p->isActive();
    EXPECT_TRUE(second);
    runToLessonTime(7.5);
    EXPECT_TRUE(coinTile->coin->isVisible());
    EXPECT_EQ(coinTile->coin->getColor(), rv::Color3B(255, 255, 255));
    // Even with that idol active, the demonstration coin must not count as picked up.
    EXPECT_TRUE(traced("event COIN_PIECE_GRABBED").empty());
}

TEST_F(LessonFixture, ReAddedLessonRunsItsTimelineOnce) {
    ASSERT_NE(enter(LessonKind::Single), nullptr);
    runToLessonTime(3.0);
    // Removal drops the scene's reference; without this one the lesson could be destroyed before
    // it is added again.
    rv::RefPtr<TapTutorial> keep(lesson);
    // Without cleanup the lesson's running actions survive the removal, so entering again must not
    // start a second set beside them.
    lesson->removeFromParentAndCleanup(false);
    scene->addChild(lesson, 18, 128);
    // The time still counts from the first entry. A second timeline begun at 3 s would end at 10.9
    // s, so 20 s is long enough to catch its event.
    runToLessonTime(20.0);
    EXPECT_EQ(tutOvers.size(), 1u);
}

// The lesson's conversion is the board's moved by (-21 s, -54 s), on any screen.
TEST_F(LessonFixture, ConvertHexCoordToSSIsTheBoardsConversionMovedTowardsTheBoardOffset) {
    struct Cell {
        int col, row;
        float x, y;  // on a 760-point-wide screen (s0 = s = 1)
    };
    // Each column adds 94.5 to x, each row takes 108 from y, and an odd column sits 54 lower. For
    // column 3, row 6: x = 79 + 3 * 94.5 = 362.5 and y = 835 - 54 - 6 * 108 = 133.
    const Cell cells[] = {
        {0, 0, 79.f, 835.f}, {1, 0, 173.5f, 781.f}, {2, 1, 268.f, 727.f}, {3, 6, 362.5f, 133.f}};
    for (float width : {760.f, 768.f, 1100.f}) {
        restart();
        // Set after the reset and before the lesson is made, so the lesson is built for this
        // width.
        setVisibleWidth(width);
        ASSERT_NE(enter(LessonKind::Single), nullptr);
        // Read back from the director, so the expected offset follows the size really in force. At
        // 760 points it is 1.
        const float s = rv::Director::getInstance()->getVisibleSize().width / 760.f;
        for (const Cell& c : cells) {
            const rv::Vec2 p = lesson->convertHexCoordToSS(c.col, c.row);
            float bx = 0, by = 0;
            // The free function gives the board's own place for the cell. At scale 1, cell (0, 0)
            // lies at (100, 889) there and at (79, 835) in the lesson.
            convertHexCoordToSS(c.col, c.row, &bx, &by);
            EXPECT_NEAR(p.x, bx - 21.f * s, 1e-3) << width << " (" << c.col << "," << c.row << ")";
            EXPECT_NEAR(p.y, by - 54.f * s, 1e-3) << width << " (" << c.col << "," << c.row << ")";
            // The table's figures hold at scale 1; the other widths are checked just against the
            // board's conversion.
            if (width == 760.f) {
                EXPECT_FLOAT_EQ(p.x, c.x);
                EXPECT_FLOAT_EQ(p.y, c.y);
            }
        }
    }
}

// The shapes screens come in, and the visible width each gives the fixed-height view: the width
// as it falls, and the width the view keeps to when it letterboxes narrower and wider shapes
// (576 to 768 points).
struct ScreenShape {
    const char* name;
    float across, down;
};
constexpr ScreenShape kScreenShapes[] = {{"9:21", 9, 21}, {"9:19.5", 9, 19.5f}, {"9:16", 9, 16},
                                         {"3:4", 3, 4},   {"4:3", 4, 3},        {"16:9", 16, 9},
                                         {"21:9", 21, 9}};
constexpr float kNarrowestLaidOut = 576.f, kWidestLaidOut = 768.f;

rv::Rect worldBox(rv::Node* node) {
    return node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
}

// The hexagon a tile shows, whatever its turn: a regular hexagon turned by a multiple of 60
// degrees covers the same ground, which its rotated bounding box overstates.
rv::Rect hexBox(rv::Node* tile) {
    const rv::Vec2 centre = worldCentre(tile);
    const rv::Vec2 a = tile->convertToWorldSpace({0.f, 0.f});
    const rv::Vec2 b = tile->convertToWorldSpace({1.f, 0.f});
    const float scale = std::hypot(b.x - a.x, b.y - a.y);
    const float w = 2.f * GameTile::kTileCentreX * scale, h = 2.f * GameTile::kTileCentreY * scale;
    return rv::Rect(centre.x - w / 2.f, centre.y - h / 2.f, w, h);
}

bool inside(const rv::Rect& inner, const rv::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

TEST_F(LessonFixture, EachLessonsLineFitsOnItsPanelAtEveryScreenShape) {
    for (const LessonCase& kind : kAllLessons) {
        for (const ScreenShape& shape : kScreenShapes) {
            const float falls = 1024.f * shape.across / shape.down;
            for (float width : {falls, std::clamp(falls, kNarrowestLaidOut, kWidestLaidOut)}) {
                SCOPED_TRACE(std::string(kind.name) + " at " + shape.name + ", " +
                             std::to_string(int(width)) + " points wide");
                restart();
                setVisibleWidth(width);
                ASSERT_NE(enter(kind.kind), nullptr);
                rv::Label* line = lesson->line();
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(lesson->getChildByTag(TapTutorial::kLineTag), line);
                EXPECT_EQ(line->getString(), lesson->getLesson().line);
                ASSERT_GT(line->getContentSize().width, 100.f);  // the font drew the words

                runToLessonTime(3.0);  // in place, with the board and the faces
                const rv::Director* director = rv::Director::getInstance();
                const rv::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
                const rv::Rect box = worldBox(line);
                EXPECT_TRUE(inside(box, screen));
                EXPECT_GE(box.getMinX() - screen.getMinX(), TapTutorial::kLineSideRoom - 0.5f);
                rv::Node* dialog = nullptr;
                for (rv::Node* child : lesson->getChildren())
                    if (child->getLocalZOrder() == TapTutorial::kDialogZ) dialog = child;
                ASSERT_NE(dialog, nullptr);
                EXPECT_TRUE(inside(box, worldBox(dialog)));
                if (width < kNarrowestLaidOut || width > kWidestLaidOut) continue;
                // Within the widths the screens are laid out for: at full size, clear of the
                // demonstration and the faces (which grow with the view's width beyond them).
                EXPECT_FLOAT_EQ(line->getScale(), 1.f);
                for (rv::Node* tile : lesson->getBoard()->getChildren())
                    EXPECT_FALSE(hexBox(tile).intersectsRect(box)) << "a demonstration tile";
                for (int face : {TapTutorial::kWorriedTag, TapTutorial::kHappyTag})
                    EXPECT_FALSE(worldBox(lesson->getChildByTag(face)).intersectsRect(box)) << "a face";
            }
        }
    }
}

}  // namespace

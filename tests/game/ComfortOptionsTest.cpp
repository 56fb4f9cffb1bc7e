// Each comfort setting changes what it names and nothing else. One play is repeated with each
// setting on its own: a turn played right, a coin picked up, a wrong tap, the light beams of a
// chest, then a pair whose second tap comes a second after the first. What the play shows of
// every setting is measured; a setting's row says which measures may differ from the play with
// every setting at its default, and all the others must be the same, the game's trace (events,
// states, sounds, glows, touches, on the same frames) and its random draws included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "PlayerStats.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

namespace {

struct Measures {
    std::vector<std::string> play;  // the trace without log and vibrate lines, up to the late tap
    float layerShake = 0;           // farthest the layer moved while the strike shook it
    float stoneShake = 0;           // farthest a stone moved
    int strikeParticles = 0;        // particles alive 0.3 s after the strike
    float beamsTurn = 0;            // degrees the chest's light beams turned in 0.5 s
    std::vector<std::string> vibrations;
    bool lateSecondTapTaken = false;  // the pair passed with its second tap 1.0 s late
    uint64_t randomState = 0;         // lrand48's state before the late tap
};

enum Measure { PLAY, LAYER_SHAKE, STONE_SHAKE, PARTICLES, BEAMS, VIBRATIONS, LATE_PAIR, RANDOM };

// lrand48's 48-bit state, read without drawing from it.
uint64_t randomState() {
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* was = seed48(probe);
    unsigned short state[3] = {was[0], was[1], was[2]};
    seed48(state);
    return uint64_t(state[0]) | uint64_t(state[1]) << 16 | uint64_t(state[2]) << 32;
}

// A trace line as the play shows it: without the ids this fixture hands out afresh for every play
// (touch ids, sound slots), and without log and vibrate lines; "" for a line that is left out.
std::string gameplay(const std::string& line) {
    const std::vector<std::string> words = [&] {
        std::vector<std::string> w;
        size_t i = 0;
        while (i < line.size()) {
            const size_t j = line.find(' ', i);
            w.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
            if (j == std::string::npos) break;
            i = j + 1;
        }
        return w;
    }();
    if (words.size() < 2 || words[1] == "log" || words[1] == "vibrate" || words[1] == "stop") return "";
    std::vector<std::string> kept = words;
    if (words[1] == "touch" && kept.size() > 3) kept.erase(kept.begin() + 3);
    if (words[1] == "sound" && words[2] == "tracked") {
        if (words[3].rfind("event:/MX/", 0) == 0) return "";  // the music plays on from the play before
        kept.pop_back();
    }
    std::string out;
    for (const std::string& w : kept) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The rock falls of a strike: the layer's effects at the rocks' z-orders.
bool isRockFall(const rv::Node* effect) {
    return effect->getLocalZOrder() == 1 || effect->getLocalZOrder() == 3;
}

class ComfortOptionsTest : public GameFixture {
protected:
    // A pair and a single node, and one coin piece revealed with the second node.
    static TestLevel level() {
        TestLevel l;
        l.interactive = 3;
        l.doubletaps = 1;
        l.perfecttreasures = 1;
        l.piece1 = 2;
        l.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0",
                  "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
        l.coins = std::vector<std::string>(8, "0,0,0,0,0,0,0");
        l.coins[3] = "0,0,0,1,0,0,0";
        return l;
    }

    void playNode(int index) {
        press(nodeTile(index));
        if (RV_Tile* second = nodeTile(index, true)) press(second);
        frame();
        frame();
    }

    Measures play(const std::function<void(PlayerSettings&)>& set) {
        resetWorld();
        rv::ParticleSystemQuad::setRandomSeed(7);
        useLevel(level());
        set(stats()->settings());
        Measures m;
        startGame();
        EXPECT_TRUE(untilPlayerTurn());
        playNode(0);
        EXPECT_TRUE(untilPlayerTurn());
        EXPECT_EQ(layer->getBoard()->getRevealedSteps(), 2);

        // The coin piece came with the second node.
        runFor(1.0);
        RV_Tile* coin = layer->getBoard()->getCoinPieces().at(0);
        EXPECT_TRUE(coin->hasCoin);
        press(coin);
        frame();

        // A wrong tap: the strike's shake, rocks and dust.
        const rv::Vec2 layerAt = layer->getPosition();
        std::vector<std::pair<rv::Node*, rv::Vec2>> stones;
        for (rv::Node* child : layer->getBoard()->getTileSheet()->getChildren())
            if (dynamic_cast<rv::Sprite*>(child) && !dynamic_cast<RV_Tile*>(child))
                stones.emplace_back(child, child->getPosition());
        press(tileNotInNode(pathIndex()));
        for (int f = 0; f < 60; ++f) {
            frame();
            m.layerShake = std::max(m.layerShake, (layer->getPosition() - layerAt).length());
            for (const auto& [stone, at] : stones)
                m.stoneShake = std::max(m.stoneShake, (stone->getPosition() - at).length());
            if (f == 17)
                for (rv::Node* child : layer->getChildren())
                    if (auto* p = dynamic_cast<rv::ParticleSystemQuad*>(child); p && isRockFall(p))
                        m.strikeParticles += p->getParticleCount();
        }

        // The chest's light, as the treasure rises.
        layer->playTreasureParticle();
        runFor(0.5);
        if (rv::Node* beams = layer->getChildByTag(GameLayer::kLightBeamsTag))
            m.beamsTurn = beams->getRotation();
        layer->removeChildByTag(GameLayer::kLightBeamsTag);
        layer->removeChildByTag(GameLayer::kYellowOrbTag);

        // A pair, its second tap a second after its first.
        EXPECT_TRUE(untilPlayerTurn());
        int pair = 0;
        while (!nodeTile(pair, true)) ++pair;
        for (int i = 0; i < pair; ++i) playNode(i);
        for (const std::string& line : traceLines)
            if (std::string shown = gameplay(line); !shown.empty()) m.play.push_back(shown);
        m.randomState = randomState();
        const int cracks = layer->getBoard()->getCrackLevel();
        press(nodeTile(pair));
        frame();
        runFor(1.0);
        press(nodeTile(pair, true));
        frame();
        frame();
        m.lateSecondTapTaken = layer->getBoard()->getCrackLevel() == cracks;
        for (const std::string& line : traced("vibrate"))
            m.vibrations.push_back(line.substr(line.find(' ') + 1));
        return m;
    }
};

TEST_F(ComfortOptionsTest, EachSettingChangesOnlyWhatItNames) {
    const Measures plain = play([](PlayerSettings&) {});
    // What the measures hold with every setting at its default: the game as it always was.
    ASSERT_GT(plain.layerShake, 1.f);
    ASSERT_GT(plain.stoneShake, 1.f);
    ASSERT_GT(plain.strikeParticles, 30);
    ASSERT_GT(plain.beamsTurn, 20.f);
    ASSERT_TRUE(plain.vibrations.empty());
    ASSERT_FALSE(plain.lateSecondTapTaken);

    struct Row {
        const char* setting;
        std::function<void(PlayerSettings&)> set;
        std::set<Measure> changes;
        std::function<void(const Measures&)> expect;  // how the named measures change
    };
    const Row rows[] = {
        {"reduced motion",
         [](PlayerSettings& s) { s.reducedMotion(true); },
         {LAYER_SHAKE, STONE_SHAKE, PARTICLES, BEAMS},
         [&](const Measures& m) {
             EXPECT_EQ(m.layerShake, 0.f);
             EXPECT_EQ(m.stoneShake, 0.f);
             EXPECT_LT(m.strikeParticles, plain.strikeParticles / 2);
             EXPECT_GT(m.strikeParticles, 0);
             EXPECT_EQ(m.beamsTurn, 0.f);
         }},
        {"pair window 1500 ms",
         [](PlayerSettings& s) { s.pairWindowMs(1500); },
         {LATE_PAIR},
         [](const Measures& m) { EXPECT_TRUE(m.lateSecondTapTaken); }},
        {"pair window 1000 ms",
         [](PlayerSettings& s) { s.pairWindowMs(1000); },
         {},
         [](const Measures& m) {
             EXPECT_FALSE(m.lateSecondTapTaken) << "a second and a frame is over 1000 ms";
         }},
        {"vibration",
         [](PlayerSettings& s) { s.vibration(true); },
         {VIBRATIONS},
         [](const Measures& m) {
             // The coin, the wrong tap and the late second tap.
             EXPECT_EQ(m.vibrations, (std::vector<std::string>{"vibrate 40", "vibrate 120", "vibrate 120"}));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting);
        const Measures m = play(row.set);
        row.expect(m);
        auto same = [&](Measure which) { return !row.changes.count(which); };
        if (same(PLAY)) {
            EXPECT_EQ(m.play, plain.play);
        }
        if (same(LAYER_SHAKE)) {
            EXPECT_EQ(m.layerShake, plain.layerShake);
        }
        if (same(STONE_SHAKE)) {
            EXPECT_EQ(m.stoneShake, plain.stoneShake);
        }
        if (same(PARTICLES)) {
            EXPECT_EQ(m.strikeParticles, plain.strikeParticles);
        }
        if (same(BEAMS)) {
            EXPECT_EQ(m.beamsTurn, plain.beamsTurn);
        }
        if (same(VIBRATIONS)) {
            EXPECT_EQ(m.vibrations, plain.vibrations);
        }
        if (same(LATE_PAIR)) {
            EXPECT_EQ(m.lateSecondTapTaken, plain.lateSecondTapTaken);
        }
        if (same(RANDOM)) {
            EXPECT_EQ(m.randomState, plain.randomState);
        }
    }
}

}  // namespace

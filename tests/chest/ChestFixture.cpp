/*
 * Brings the tests to a known starting state and then plays boards by simulated touches.
 * completeBoard() and strikeOut() wait for the player's turn, look up tiles through the base
 * fixture and hand them to pressNode(), which taps through press(). Both judge the outcome by
 * counting events in the trace, not by asking the layer. Random treasure is steered by reseeding
 * lrand48, and another draw between the seeding and the chest would use up the chosen value.
 */
#include "ChestFixture.h"

#include <algorithm>
#include <cstdlib>

#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "PlayerStats.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

void ChestFixture::SetUp() {
    GameFixture::SetUp();
    PlayerStats* s = stats();
    s->totalLevelsCompleted(0);
    // Set ahead of getMonkeyLevel() so that the board is drawn under this fixed time.
    s->setClock([] { return int64_t(1700000000); });
    s->getMonkeyLevel();  // today's Monkey board drawn now, not inside a test's chest
    s->sortedIdols.clear();
    // The list holds pointers into idols, so it is good only while those elements stay where they
    // are.
    for (PlayerStats::IDOL& idol : s->idols) s->sortedIdols.push_back(&idol);
    std::stable_sort(s->sortedIdols.begin(), s->sortedIdols.end(), PlayerStats::sortLT);
    PlayerStats::resetLastReturnedIndexForTests();
}

long ChestFixture::seedForTreasure(const std::function<bool(long)>& pred) {
    // Trying seeds upward from 1 gives the same seed on every run. The test draw uses up the first
    // value, hence the second srand48. A pred that accepts nothing from 0 to 99 would loop
    // forever.
    for (long seed = 1;; ++seed) {
        srand48(seed);
        if (pred(lrand48() % 100)) {
            srand48(seed);
            return seed;
        }
    }
}

void ChestFixture::press(rv::Vec2 p) {
    touchBegin({p});
    frame();
    touchEnd();
}

void ChestFixture::pressNode(rv::Node* node) {
    const rv::Size size = node->getContentSize();
    press(node->convertToWorldSpace(rv::Vec2(size.width / 2.f, size.height / 2.f)));
}

bool ChestFixture::completeBoard() {
    bool complete = false;
    // Completions already in the trace must not end the loop, so only a rise above this count
    // does.
    const size_t before = traced("event PATH_COMPLETE").size();
    while (!complete) {
        if (!untilPlayerTurn()) return false;
        GameLevel* board = layer->getBoard();
        const int revealed = board->getRevealedSteps();
        for (int i = 0; i < revealed; ++i) {
            pressNode(nodeTile(i));
            frame();
            // A step can hold a second tile, which needs its own tap.
            if (RV_Tile* second = nodeTile(i, true)) {
                pressNode(second);
                frame();
            }
        }
        complete = traced("event PATH_COMPLETE").size() > before;
    }
    return true;
}

bool ChestFixture::strikeOut() {
    const size_t before = traced("event GAME_OVER").size();
    for (int strike = 0; strike < 3; ++strike) {
        if (!untilPlayerTurn()) return false;
        RV_Tile* wrong = tileNotInNode(pathIndex());
        if (!wrong) return false;
        pressNode(wrong);  // judged in this frame: the last one ends the game now
        if (strike < 2) frame();
    }
    return traced("event GAME_OVER").size() == before + 1;
}

int ChestFixture::particlesAtZ(int z) const {
    int n = 0;
    for (rv::Node* child : layer->getChildren())
        if (dynamic_cast<rv::ParticleSystemQuad*>(child) && child->getLocalZOrder() == z) ++n;
    return n;
}

bool ChestFixture::showsFrame(rv::Sprite* sprite, const std::string& frame) {
    return sprite && sprite->getSpriteFrame() &&
           sprite->getSpriteFrame() == rv::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

void ChestFixture::own(int id) {
    PlayerStats::IDOL& idol = stats()->idols[size_t(id)];
    idol.available = idol.active = idol.activeAtPlayStart = true;
}

// The fixture's helpers that reach into the game layer and its board.
#include "GameFixture.h"
#include "GameLayer.h"
#include "GameLevel.h"
#include "GameTile.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

// Starts a game scene and reaches into its board for the tiles, path position and game state that
// tests act on. startGame has to come first, because it stores the scene's first child in layer,
// which the path helpers and untilPlayerTurn read. It returns null if no scene was made or that
// child is not a GameLayer, so tests assert on the result.
GameLayer* GameFixture::startGame() {
    rv::Scene* scene = GameLayer::createScene();
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    rv::Director::getInstance()->runWithScene(scene);
    layer = dynamic_cast<GameLayer*>(scene->getChildren().front());
    return layer;
}

// Four stones for two nodes of two tiles each: three in row 1 and one in row 2.
TestLevel twoPairs() {
    TestLevel level;
    level.interactive = 4;
    level.doubletaps = 2;
    level.rows = {"0,0,0,0,0,0,0", "0,1,0,1,0,1,0", "0,0,0,1,0,0,0", "0,0,0,0,0,0,0",
                  "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    return level;
}

rv::Vec2 GameFixture::centreOf(RV_Tile* tile) {
    const rv::Size size = tile->getContentSize();
    return tile->convertToWorldSpace(rv::Vec2(size.width / 2.f, size.height / 2.f));
}

RV_Tile* GameFixture::nodeTile(int index, bool second) const {
    const auto& path = layer->getBoard()->getPath();
    // An index outside the path throws here instead of reading past its end.
    const PATH_NODE& node = path.at(size_t(index));
    return second ? node.secondTile : node.tile;
}

int GameFixture::pathLength() const { return int(layer->getBoard()->getPath().size()); }

int GameFixture::pathIndex() const { return layer->getBoard()->getPathIndex(); }

RV_Tile* GameFixture::tileNotInNode(int index) const {
    const auto& path = layer->getBoard()->getPath();
    // A pressed tile ignores touches, so the wrong tile must be one not tapped in this pass.
    for (size_t i = 0; i < path.size(); ++i)
        if (int(i) != index && !path[i].tile->pushedIn()) return path[i].tile;
    // Null when the first tile of every other node is already pressed.
    return nullptr;
}

bool GameFixture::untilPlayerTurn(double limit) {
    return runUntil(
        [this] {
            // AWAIT_SECOND_OF_PAIR is left out: a half-tapped pair is not the start of a turn.
            const int s = layer->getGameState();
            return s == GameLayer::AWAIT_TAP || s == GameLayer::AWAIT_FIRST_OF_PAIR;
        },
        limit);
}

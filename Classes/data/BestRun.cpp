/*
 * Holds no copy of the best itself: each question goes to PlayerSettings, and the only state here
 * is the pair of marks the current play started against.
 */
#include "BestRun.h"

#include "PlayerSettings.h"

int32_t BestRun::boards() const { return settings.bestBoards(); }

int32_t BestRun::gold() const { return settings.bestGold(); }

// Until the first call both marks are 0, so any positive total counts as beaten.
void BestRun::playBegins() {
    boardsToBeat = boards();
    goldToBeat = gold();
}

bool BestRun::record(int32_t playBoards, int32_t playGold) {
    bool beaten = false;
    if (playBoards > boards()) {
        settings.bestBoards(playBoards);
        beaten = true;
    }
    if (playGold > gold()) {
        settings.bestGold(playGold);
        beaten = true;
    }
    return !beaten || settings.save();
}

std::string BestRun::describe() const {
    std::string words;
    if (boards() > 0) words = std::to_string(boards()) + (boards() == 1 ? " board" : " boards");
    if (gold() > 0) words += (words.empty() ? "" : ", ") + std::to_string(gold()) + " gold";
    return words;
}

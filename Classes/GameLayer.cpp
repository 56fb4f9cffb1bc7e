/*
 * Keeps the shared player state in a function-local static.
 */
#include "GameLayer.h"

#include "PlayerStats.h"

PlayerStats* GameLayer::GetPlayerStats() {
    static PlayerStats stats;
    return &stats;
}

#pragma once
// The game scene. For now it only hands out the one player-state object every scene shares.
class PlayerStats;

class GameLayer {
public:
    // The process-wide player state, created on first use and kept until the process ends;
    // never null.
    static PlayerStats* GetPlayerStats();
};

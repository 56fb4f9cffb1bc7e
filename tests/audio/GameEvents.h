#pragma once
// Every event path the game plays, written out here rather than taken from the sound generator's
// table, so the bank and wrapper tests check that table instead of restating it.
#include <iterator>

namespace audiotest {

inline constexpr const char* kMusicEvents[] = {"event:/MX/Main Title Loop", "event:/MX/Level"};

inline constexpr const char* kOneShotEvents[] = {
    "event:/SFX/FOLEY/RV_SFX_Block_Rise_03",           "event:/SFX/FOLEY/RV_SFX_Coin_Appear_01_alt_Shorter",
    "event:/SFX/FOLEY/RV_SFX_Block_Crack_01",          "event:/SFX/FOLEY/RV_SFX_User_Strike_02",
    "event:/SFX/TREASURE/RV_SFX_Elephant_Idol_01",     "event:/SFX/TREASURE/RV_SFX_Cat_Idol_01_alt2",
    "event:/SFX/HUD/RV_SFX_Game_Over",                 "event:/SFX/HUD/RV_SFX_Aquire_Treasure",
    "event:/SFX/TREASURE/RV_SFX_Black_Coin_01",        "event:/SFX/TREASURE/RV_SFX_Get_Treasure_Option_01",
    "event:/SFX/HUD/RV_SFX_HUD_POS",                   "event:/SFX/HUD/RV_SFX_HUD_NEG",
    "event:/SFX/TREASURE/RV_SFX_Coin_Count_01",        "event:/SFX/TREASURE/RV_SFX_Relic_Activate_01",
    "event:/SFX/HUD/RV_SFX_Generic_Swipe",             "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.1",
    "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.2",      "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.3",
    "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.4",      "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.5",
};

}  // namespace audiotest

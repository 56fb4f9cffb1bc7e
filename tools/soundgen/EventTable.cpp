#include "EventTable.h"

#include "Effects.h"
#include "Music.h"

namespace soundgen {

std::vector<EventSpec> eventTable() {
    std::vector<EventSpec> t = {
        {"event:/MX/Main Title Loop", true, mainTitleLoop, true},
        {"event:/MX/Level", true, levelLoop},
        {"event:/SFX/FOLEY/RV_SFX_Block_Rise_03", false, blockRise},
        {"event:/SFX/FOLEY/RV_SFX_Coin_Appear_01_alt_Shorter", false, coinAppear},
        {"event:/SFX/FOLEY/RV_SFX_Block_Crack_01", false, blockCrack},
        {"event:/SFX/FOLEY/RV_SFX_User_Strike_02", false, userStrike},
        {"event:/SFX/TREASURE/RV_SFX_Elephant_Idol_01", false, elephantCall},
        {"event:/SFX/TREASURE/RV_SFX_Cat_Idol_01_alt2", false, catCall},
        {"event:/SFX/HUD/RV_SFX_Game_Over", false, gameOver},
        {"event:/SFX/HUD/RV_SFX_Aquire_Treasure", false, acquireTreasure},
        {"event:/SFX/TREASURE/RV_SFX_Black_Coin_01", false, blackCoin},
        {"event:/SFX/TREASURE/RV_SFX_Get_Treasure_Option_01", false, treasureOption},
        {"event:/SFX/HUD/RV_SFX_HUD_POS", false, hudPositive},
        {"event:/SFX/HUD/RV_SFX_HUD_NEG", false, hudNegative},
        {"event:/SFX/TREASURE/RV_SFX_Coin_Count_01", false, coinCount},
        {"event:/SFX/TREASURE/RV_SFX_Relic_Activate_01", false, relicActivate},
        {"event:/SFX/HUD/RV_SFX_Generic_Swipe", false, swipe},
    };
    for (int s = 1; s <= 5; ++s)
        t.push_back({"event:/SFX/Symbol Appear/RV_SFX_Symbol_A." + std::to_string(s), false,
                     [s] { return symbolChime(s); }});
    return t;
}

}  // namespace soundgen

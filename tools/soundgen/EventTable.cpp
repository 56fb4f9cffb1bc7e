#include "EventTable.h"

#include "Effects.h"
#include "Music.h"

namespace soundgen {
namespace {

// Every case is here (the build refuses a switch that misses one), so an event added to the
// game's table cannot reach the banks without a sound.
std::function<Buffer()> synthFor(SoundEvent event) {
    switch (event) {
        case SoundEvent::TitleMusic:
            return mainTitleLoop;
        case SoundEvent::GameMusic:
            return levelLoop;
        case SoundEvent::BlockRise:
            return blockRise;
        case SoundEvent::CoinAppear:
            return coinAppear;
        case SoundEvent::BlockCrack:
            return blockCrack;
        case SoundEvent::UserStrike:
            return userStrike;
        case SoundEvent::ElephantIdol:
            return elephantCall;
        case SoundEvent::CatIdol:
            return catCall;
        case SoundEvent::GameOver:
            return gameOver;
        case SoundEvent::AcquireTreasure:
            return acquireTreasure;
        case SoundEvent::BlackCoin:
            return blackCoin;
        case SoundEvent::TreasureOption:
            return treasureOption;
        case SoundEvent::HudPositive:
            return hudPositive;
        case SoundEvent::HudNegative:
            return hudNegative;
        case SoundEvent::CoinCount:
            return coinCount;
        case SoundEvent::RelicActivate:
            return relicActivate;
        case SoundEvent::GenericSwipe:
            return swipe;
        case SoundEvent::Symbol1:
        case SoundEvent::Symbol2:
        case SoundEvent::Symbol3:
        case SoundEvent::Symbol4:
        case SoundEvent::Symbol5: {
            // The chimes rise in pitch with the symbol: 1 for the first symbol.
            const int n = int(event) - int(SoundEvent::Symbol1) + 1;
            return [n] { return symbolChime(n); };
        }
        case SoundEvent::ButtonPress:
            return buttonPress;
    }
    return {};
}

}  // namespace

std::vector<EventSpec> eventTable() {
    std::vector<EventSpec> t;
    for (const SOUND_EVENT_DEF& def : kSoundEventDefs) t.push_back({def.path, def.loops, synthFor(def.id),
                     // What the first screen plays: the title music and its buttons' knock.
                     def.id == SoundEvent::TitleMusic || def.id == SoundEvent::ButtonPress});
    return t;
}

}  // namespace soundgen

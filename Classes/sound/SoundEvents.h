#pragma once
// Every event the game plays, one row each, by the path the banks know it by and whether its
// sound loops. The paths are the game's contract with the banks, character for character. Read
// by the game, which names an event by its id and never by its path, by the sound generator
// (tools/soundgen), which synthesises one sound per row and writes both banks in row order, and
// by the tests; so a new sound is one row here plus its synth. Plain constants and no engine
// types, so that the generator can include this file alone.
#include <cstddef>
#include <iterator>

enum class SoundEvent : int {
    TitleMusic,
    GameMusic,
    BlockRise,
    CoinAppear,
    BlockCrack,
    UserStrike,
    ElephantIdol,
    CatIdol,
    GameOver,
    AcquireTreasure,
    BlackCoin,
    TreasureOption,
    HudPositive,
    HudNegative,
    CoinCount,
    RelicActivate,
    GenericSwipe,
    // The chimes of the five tile symbols, symbol 0 first (see symbolChime).
    Symbol1,
    Symbol2,
    Symbol3,
    Symbol4,
    Symbol5,
    // The press of any menu or HUD button.
    ButtonPress,
};

struct SOUND_EVENT_DEF {
    SoundEvent id;
    const char* path;
    bool loops;  // music; every effect plays once
};

inline constexpr SOUND_EVENT_DEF kSoundEventDefs[] = {
    {SoundEvent::TitleMusic, "event:/MX/Main Title Loop", true},
    {SoundEvent::GameMusic, "event:/MX/Level", true},
    {SoundEvent::BlockRise, "event:/SFX/FOLEY/RV_SFX_Block_Rise_03", false},
    {SoundEvent::CoinAppear, "event:/SFX/FOLEY/RV_SFX_Coin_Appear_01_alt_Shorter", false},
    {SoundEvent::BlockCrack, "event:/SFX/FOLEY/RV_SFX_Block_Crack_01", false},
    {SoundEvent::UserStrike, "event:/SFX/FOLEY/RV_SFX_User_Strike_02", false},
    {SoundEvent::ElephantIdol, "event:/SFX/TREASURE/RV_SFX_Elephant_Idol_01", false},
    {SoundEvent::CatIdol, "event:/SFX/TREASURE/RV_SFX_Cat_Idol_01_alt2", false},
    {SoundEvent::GameOver, "event:/SFX/HUD/RV_SFX_Game_Over", false},
    {SoundEvent::AcquireTreasure, "event:/SFX/HUD/RV_SFX_Aquire_Treasure", false},
    {SoundEvent::BlackCoin, "event:/SFX/TREASURE/RV_SFX_Black_Coin_01", false},
    {SoundEvent::TreasureOption, "event:/SFX/TREASURE/RV_SFX_Get_Treasure_Option_01", false},
    {SoundEvent::HudPositive, "event:/SFX/HUD/RV_SFX_HUD_POS", false},
    {SoundEvent::HudNegative, "event:/SFX/HUD/RV_SFX_HUD_NEG", false},
    {SoundEvent::CoinCount, "event:/SFX/TREASURE/RV_SFX_Coin_Count_01", false},
    {SoundEvent::RelicActivate, "event:/SFX/TREASURE/RV_SFX_Relic_Activate_01", false},
    {SoundEvent::GenericSwipe, "event:/SFX/HUD/RV_SFX_Generic_Swipe", false},
    {SoundEvent::Symbol1, "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.1", false},
    {SoundEvent::Symbol2, "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.2", false},
    {SoundEvent::Symbol3, "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.3", false},
    {SoundEvent::Symbol4, "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.4", false},
    {SoundEvent::Symbol5, "event:/SFX/Symbol Appear/RV_SFX_Symbol_A.5", false},
    {SoundEvent::ButtonPress, "event:/SFX/HUD/RV_SFX_Button_Press", false},
};

inline constexpr int kSoundEventCount = int(std::size(kSoundEventDefs));

// An id is the index of its row, so a row out of place does not compile.
static_assert(
    [] {
        for (int i = 0; i < kSoundEventCount; ++i)
            if (int(kSoundEventDefs[i].id) != i) return false;
        return true;
    }(),
    "kSoundEventDefs lists the SoundEvents in id order");

// The path of an event; "" for an id without a row (which names no event, so nothing plays).
constexpr const char* soundPath(SoundEvent event) {
    const int i = int(event);
    return i >= 0 && i < kSoundEventCount ? kSoundEventDefs[i].path : "";
}

// The chime a tile plays for its symbol (0..kSymbolChimes - 1), when it lights and when it is
// tapped right.
inline constexpr int kSymbolChimes = 5;
constexpr bool hasSymbolChime(int symbol) { return symbol >= 0 && symbol < kSymbolChimes; }
constexpr SoundEvent symbolChime(int symbol) { return SoundEvent(int(SoundEvent::Symbol1) + symbol); }

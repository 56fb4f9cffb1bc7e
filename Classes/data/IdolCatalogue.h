#pragma once
// The idols, one row each, in id order. Read by the game (the idol sprite, the idol room, the
// player stats' records, the level data's price list) and by the art tool, which paints a niche
// behind each idol where the room places it; so a new idol is its id and its row here plus its
// art and its power. Plain constants and no engine types, so that the art tool can include this
// file alone.
//
// The frames named here come from the idol sheets loaded at launch ("idols.plist",
// "idols_dark.plist"); "Monkey_Note.png" is cut from its own image by the idol room. The
// Peacock's frames really are spelt "Peackock" in the sheets.
#include <iterator>

// The idol ids: the index of each idol's row below and of its record in the player stats.
enum IdolId : int { kMonkey, kBat, kCat, kSnake, kEagle, kElephant, kGator, kHippo, kPeacock, kWolf };

struct IDOL_DEF {
    IdolId id;
    const char* name;
    const char* image;      // frame of a bought (lit) idol
    const char* darkImage;  // frame of an idol not bought yet
    // The room's description; "\n" breaks the line (the stray spaces are the texts').
    const char* text;
    // Only the Monkey has a second text (once found) and a second picture (before it is found).
    const char* specialText;
    const char* specialImage;
    // Where the idol room stands it: design points, y up, x from the left of the 768-point-wide
    // room (the room centres that width on the visible area).
    float roomX, roomY;
};

inline constexpr IDOL_DEF kIdolDefs[] = {
    {kMonkey, "Monkey", "Idol_Monkey.png", "Idol_Monkey_Dark.png", "Come find me...\nI'm in the level above.",
     "5x multiplier for the rest \nof the day!", "Monkey_Note.png", 245.f, 840.f},
    {kBat, "Bat", "Idol_Bat.png", "Idol_Bat_Dark.png",
     "The Bat reveals the next tile in the\n sequence of the stage. (Usable \nonly once per stage, use "
     "wisely!)",
     "", "", 530.f, 840.f},
    {kCat, "Cat", "Idol_Cat.png", "Idol_Cat_Dark.png",
     "The Cat resets the stage after your \n3rd strike. But is only useable \none play through at a time.",
     "", "", 245.f, 690.f},
    {kSnake, "Snake", "Idol_Snake.png", "Idol_Snake_Dark.png",
     "The Snake automatically picks up all\nthe coins on the stage when \ndoing a perfect run.", "", "",
     245.f, 520.f},
    {kEagle, "Eagle", "Idol_Eagle.png", "Idol_Eagle_Dark.png",
     "The Eagle will play the full sequence\npast the point where you are.\n(This is only useable once per "
     "stage)",
     "", "", 530.f, 690.f},
    {kElephant, "Elephant", "Idol_Elephant.png", "Idol_Elephant_Dark.png",
     "The Elephant allows for an extra retry\nper level before game over.\n(4 strikes vs 3 strikes)", "", "",
     530.f, 520.f},
    {kGator, "Gator", "Idol_Gator.png", "Idol_Gator_Dark.png",
     "The Alligator disables double taps \nin the game.", "", "", 384.f, 930.f},
    {kHippo, "Hippo", "Idol_Hippo.png", "Idol_Hippo_Dark.png",
     "The Hippo allows you to start at the\nharder levels with coins on\nthe stage.", "", "", 384.f, 768.f},
    {kPeacock, "Peacock", "Idol_Peackock.png", "Idol_Peackock_Dark.png",
     "The Peacock removes partially \nbroken coins in stages and replaces \nthem with full coins.", "", "",
     384.f, 592.f},
    {kWolf, "Wolf", "Idol_Wolf.png", "Idol_Wolf_Dark.png", "The Wolf activates the \n2X coin multiplier!", "",
     "", 384.f, 436.f},
};

// How many idols there are: the number of rows. Every table indexed by idol id is this long.
inline constexpr int kIdolCount = int(std::size(kIdolDefs));

// An id is the index of its row, so a row out of place or a row without an id does not compile.
static_assert(
    [] {
        for (int i = 0; i < kIdolCount; ++i)
            if (kIdolDefs[i].id != i) return false;
        return true;
    }(),
    "kIdolDefs lists the idols in id order");

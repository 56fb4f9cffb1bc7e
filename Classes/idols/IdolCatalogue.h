#pragma once
// The ten idols' names, pictures and texts, indexed by idol id (0 Monkey, 1 Bat, 2 Cat, 3 Snake,
// 4 Eagle, 5 Elephant, 6 Gator, 7 Hippo, 8 Peacock, 9 Wolf). The frames named here come from the
// idol sheets loaded at launch ("idols.plist", "idols_dark.plist"); "Monkey_Note.png" is cut from
// its own image by the idol room.
//
// Constant tables, fixed at build time: nothing writes them, so every screen that shows an idol
// reads the same words. The Peacock's frames really are spelt "Peackock" in the sheets.
#include <array>

inline constexpr int kIdolCount = 10;

inline constexpr std::array<const char*, kIdolCount> idolNames = {
    "Monkey", "Bat", "Cat", "Snake", "Eagle", "Elephant", "Gator", "Hippo", "Peacock", "Wolf",
};

inline constexpr std::array<const char*, kIdolCount> imageNames = {
    "Idol_Monkey.png",   "Idol_Bat.png",   "Idol_Cat.png",   "Idol_Snake.png",    "Idol_Eagle.png",
    "Idol_Elephant.png", "Idol_Gator.png", "Idol_Hippo.png", "Idol_Peackock.png", "Idol_Wolf.png",
};

inline constexpr std::array<const char*, kIdolCount> darkImageNames = {
    "Idol_Monkey_Dark.png",   "Idol_Bat_Dark.png",      "Idol_Cat_Dark.png",   "Idol_Snake_Dark.png",
    "Idol_Eagle_Dark.png",    "Idol_Elephant_Dark.png", "Idol_Gator_Dark.png", "Idol_Hippo_Dark.png",
    "Idol_Peackock_Dark.png", "Idol_Wolf_Dark.png",
};

// The room's description of each idol; "\n" breaks the line (the stray spaces are the texts').
inline constexpr std::array<const char*, kIdolCount> idolText = {
    "Come find me...\nI'm in the level above.",
    "The Bat reveals the next tile in the\n sequence of the stage. (Usable \nonly once per stage, use "
    "wisely!)",
    "The Cat resets the stage after your \n3rd strike. But is only useable \none play through at a time.",
    "The Snake automatically picks up all\nthe coins on the stage when \ndoing a perfect run.",
    "The Eagle will play the full sequence\npast the point where you are.\n(This is only useable once per "
    "stage)",
    "The Elephant allows for an extra retry\nper level before game over.\n(4 strikes vs 3 strikes)",
    "The Alligator disables double taps \nin the game.",
    "The Hippo allows you to start at the\nharder levels with coins on\nthe stage.",
    "The Peacock removes partially \nbroken coins in stages and replaces \nthem with full coins.",
    "The Wolf activates the \n2X coin multiplier!",
};

// Only the Monkey has a second text (once found) and a second picture (before it is found).
inline constexpr std::array<const char*, kIdolCount> idolSpecialText = {
    "5x multiplier for the rest \nof the day!", "", "", "", "", "", "", "", "", "",
};

inline constexpr std::array<const char*, kIdolCount> idolSpecialImage = {
    "Monkey_Note.png", "", "", "", "", "", "", "", "", "",
};

#include "BOT_NAMES.h"

namespace {

struct Row {
    const char* name;
    float offset;
};

// The two first platforms hang half their height below the pit; the others are cut to sit
// almost flush with its edge.
constexpr Row kRows[5] = {
    {"platform0_bot.png", -0.5f},  {"platform1_bot.png", -0.5f},  {"platform2_bot.png", -0.01f},
    {"platform3_bot.png", -0.01f}, {"platform4_bot.png", -0.01f},
};

const Row& rowFor(int index) { return (index >= 0 && index < 5) ? kRows[index] : kRows[0]; }

}  // namespace

std::string BOT_NAMES::getNameFromInt(int index) { return rowFor(index).name; }

float BOT_NAMES::getOffset(int index) { return rowFor(index).offset; }

/*
 * Looks up the frame name and offset through one bounds-checked row, so both values for an index,
 * valid or not, come from the same table entry.
 */
#include "TOP_NAMES.h"

namespace {

struct Row {
    const char* name;
    float offset;
};

constexpr Row kRows[5] = {
    {"platform0_top.png", 0.5f},    {"platform1_top.png", 0.5f},    {"platform2_top.png", -0.035f},
    {"platform3_top.png", -0.035f}, {"platform4_top.png", -0.035f},
};

const Row& rowFor(int index) { return (index >= 0 && index < 5) ? kRows[index] : kRows[0]; }

}  // namespace

std::string TOP_NAMES::getNameFromInt(int index) { return rowFor(index).name; }

float TOP_NAMES::getOffset(int index) { return rowFor(index).offset; }

#pragma once
// Frame names and vertical offsets of the bottom platform under the pit. The offset is a factor
// of the platform sprite's own height, added to the pit's bottom edge. Indices outside 0..4 give
// the row of index 0, so a bad draw still yields a real platform.
#include <string>

class BOT_NAMES {
  public:
    static std::string getNameFromInt(int index);
    static float getOffset(int index);
};

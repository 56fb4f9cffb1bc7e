#pragma once
// Frame names and vertical offsets of the top platform above the pit, the one the chest stands
// on. The offset is a factor of the platform sprite's own height, added to the pit's top edge.
// Indices outside 0..4 give the row of index 0.
#include <string>

class TOP_NAMES {
  public:
    static std::string getNameFromInt(int index);
    static float getOffset(int index);
};

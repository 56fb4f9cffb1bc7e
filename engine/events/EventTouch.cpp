/*
 * Maps a touch phase to its lowercase word.
 */
#include "engine/events/EventTouch.h"

namespace rv {

const char* EventTouch::phaseName(EventCode code) {
    switch (code) {
        case EventCode::BEGAN: return "began";
        case EventCode::MOVED: return "moved";
        case EventCode::ENDED: return "ended";
        case EventCode::CANCELLED: return "cancelled";
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return "?";
}

}  // namespace rv

#pragma once
// What one bank file holds once read: a master bank carries events (identifier and sound, or a
// sound deferred to its sample bank), a sample bank the sounds a master bank deferred, a strings
// bank the event paths by identifier. Plain values, no runtime state.
#include <memory>
#include <string>
#include <vector>

#include "audio/BankFormat.h"
#include "audio/FmodTypes.h"
#include "audio/Sound.h"

namespace rvaudio {

struct BankEvent {
    FMOD_GUID id;
    std::shared_ptr<const Sound> sound;
};

struct BankString {
    FMOD_GUID id;
    std::string path;  // e.g. "event:/SFX/HUD/RV_SFX_HUD_POS"
};

struct BankContents {
    bank::Kind kind = bank::Kind::Master;
    std::vector<BankEvent> events;    // master and sample banks
    std::vector<BankString> strings;  // strings banks only
};

}  // namespace rvaudio

#include "audio/OutputFactory.h"

#include <SDL.h>

#include <cstring>

#include "audio/NullOutput.h"
#include "audio/SdlOutput.h"

namespace rvaudio {
namespace {

// SDL_GetHint reads a hint set in the program or, failing that, the environment variable.
bool hintIs(const char* name, const char* value) {
    const char* v = SDL_GetHint(name);
    return v != nullptr && std::strcmp(v, value) == 0;
}

// Headless runs set the offscreen (or dummy) video driver, muted ones may set the dummy audio
// driver; both must stay off the sound card even when the caller does not say so.
bool wantsSilence() {
    return hintIs(SDL_HINT_AUDIODRIVER, "dummy") || hintIs(SDL_HINT_VIDEODRIVER, "offscreen") ||
           hintIs(SDL_HINT_VIDEODRIVER, "dummy");
}

}  // namespace

std::unique_ptr<OutputDevice> OutputFactory::open(FMOD_OUTPUTTYPE requested, Mixer& mixer) {
    const bool tryDevice =
        requested == FMOD_OUTPUTTYPE_SDL || (requested == FMOD_OUTPUTTYPE_AUTODETECT && !wantsSilence());
    std::unique_ptr<OutputDevice> device;
    if (tryDevice) device = SdlOutput::open(mixer);
    if (!device) device = std::make_unique<NullOutput>(mixer);
    return device;
}

}  // namespace rvaudio

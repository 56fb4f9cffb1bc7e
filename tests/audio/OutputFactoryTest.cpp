// The one place that decides where the mix goes: what was asked for, then the process's hints.
#include "audio/OutputFactory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "audio/Mixer.h"
#include "audio/OutputDevice.h"

namespace {

struct Hints {
    const char* audioDriver;  // nullptr: leave the environment's (the tests run with "dummy")
    const char* videoDriver;
};

void apply(const Hints& h) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, h.audioDriver ? h.audioDriver : "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, h.videoDriver ? h.videoDriver : "", SDL_HINT_OVERRIDE);
}

TEST(OutputFactory, ChoosesByRequestThenBySilenceHints) {
    struct Case {
        const char* what;
        FMOD_OUTPUTTYPE requested;
        Hints hints;
        FMOD_OUTPUTTYPE expected;
    } cases[] = {
        {"no sound asked", FMOD_OUTPUTTYPE_NOSOUND, {"dummy", nullptr}, FMOD_OUTPUTTYPE_NOSOUND},
        {"autodetect, dummy audio driver", FMOD_OUTPUTTYPE_AUTODETECT, {"dummy", nullptr}, FMOD_OUTPUTTYPE_NOSOUND},
        {"autodetect, headless video", FMOD_OUTPUTTYPE_AUTODETECT, {"x", "offscreen"}, FMOD_OUTPUTTYPE_NOSOUND},
        {"autodetect, dummy video", FMOD_OUTPUTTYPE_AUTODETECT, {"x", "dummy"}, FMOD_OUTPUTTYPE_NOSOUND},
        // Asked for by name, the device is opened whatever the hints say (SDL's dummy driver opens).
        {"device asked", FMOD_OUTPUTTYPE_SDL, {"dummy", "offscreen"}, FMOD_OUTPUTTYPE_SDL},
    };
    rvaudio::Mixer mixer(32000, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply(c.hints);
        std::unique_ptr<rvaudio::OutputDevice> device = rvaudio::OutputFactory::open(c.requested, mixer);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->type(), c.expected);
    }
    SDL_ResetHints();
}

}  // namespace

#include "audio/SdlOutput.h"

#include <SDL.h>

#include <string>

#include "audio/Mixer.h"
#include "engine/base/Log.h"

namespace rvaudio {

std::unique_ptr<SdlOutput> SdlOutput::open(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        rv::logW("rv_audio", std::string("no sound device (") + SDL_GetError() + "), using the null output");
        return nullptr;
    }
    // The object exists before the device opens so the callback has its target; SDL keeps a new
    // device paused until SDL_PauseAudioDevice(0), so no callback runs on a half-built output.
    auto out = std::unique_ptr<SdlOutput>(new SdlOutput(mixer, 0));
    SDL_AudioSpec want{};
    want.freq = int(mixer.sampleRate());
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlOutput::callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our mono 16-bit stream to whatever the card takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        rv::logW("rv_audio", std::string("sound device failed to open (") + SDL_GetError() + "), using the null output");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->_device = device;
    SDL_PauseAudioDevice(device, 0);
    return out;
}

SdlOutput::~SdlOutput() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::callback(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlOutput*>(self);
    out->_mixer.mix(reinterpret_cast<int16_t*>(stream), bytes / int(sizeof(int16_t)));
}

}  // namespace rvaudio

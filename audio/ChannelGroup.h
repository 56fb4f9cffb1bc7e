#pragma once
// A group of channels; the runtime has one, the master group, which every event plays through.
#include "audio/ChannelControl.h"

namespace FMOD {

class ChannelGroup : public ChannelControl {
public:
    explicit ChannelGroup(rvaudio::Mixer& mixer) : ChannelControl(mixer) {}
};

}  // namespace FMOD

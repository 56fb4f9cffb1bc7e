#pragma once
// The whole sound runtime for callers: studio system, banks, events, instances, the low-level
// system and its master channel group.
#include "audio/Bank.h"
#include "audio/ChannelGroup.h"
#include "audio/EventDescription.h"
#include "audio/EventInstance.h"
#include "audio/FmodTypes.h"
#include "audio/LowLevelSystem.h"
#include "audio/StudioSystem.h"

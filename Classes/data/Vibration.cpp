/*
 * Asks the setting first, so a buzz that is switched off leaves neither trace nor vibration.
 */
#include "Vibration.h"

#include <string>

#include "PlayerStats.h"
#include "engine/base/Trace.h"
#include "engine/platform/PlatformBackend.h"

void Vibration::buzz(int ms) {
    if (!PlayerStatsAccess::GetPlayerStats()->settings().vibration()) return;
    rv::Trace::emit("vibrate", std::to_string(ms));
    rv::PlatformBackend::vibrate(ms);
}

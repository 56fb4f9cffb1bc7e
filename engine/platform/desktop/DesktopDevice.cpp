// What the desktop can tell of the player's wishes and do with its hardware: nothing of either.
// A desktop has no system-wide "reduce motion" the game could read portably (the player says it
// in the game's options), and no vibration motor.
#include "engine/platform/PlatformBackend.h"

namespace rv {

bool PlatformBackend::prefersReducedMotion() { return false; }

bool PlatformBackend::canVibrate() { return false; }

void PlatformBackend::vibrate(int) {}

}  // namespace rv

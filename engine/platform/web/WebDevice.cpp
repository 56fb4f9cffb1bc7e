// The browser's answers: the prefers-reduced-motion media query and navigator.vibrate. Both are
// read when asked, so a page whose setting changes meanwhile gets the new answer.
#include <emscripten.h>

#include "engine/platform/PlatformBackend.h"

namespace rv {

bool PlatformBackend::prefersReducedMotion() {
    return EM_ASM_INT({
        return (typeof window !== 'undefined' && window.matchMedia &&
                window.matchMedia('(prefers-reduced-motion: reduce)').matches) ? 1 : 0;
    }) != 0;
}

bool PlatformBackend::canVibrate() {
    return EM_ASM_INT({
               return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0;
           }) != 0;
}

void PlatformBackend::vibrate(int ms) {
    // Refused silently by the browser until the page has had a tap or a key, which the cover
    // guarantees.
    EM_ASM({
        if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate($0);
    }, ms);
}

}  // namespace rv

#pragma once
// Shows rectangles of the window's back buffer without swapping buffers (GLX_MESA_copy_sub_buffer),
// so the back buffer keeps the last frame and the next one only draws what changed. Used where the
// GL driver rasterises on the CPU (Mesa's llvmpipe or softpipe under X11), where every pixel drawn
// or shown costs processor time; elsewhere the frames go through a canvas and a normal swap.
#include <vector>

#include "engine/render/FrameDamage.h"

namespace rv {

class PartialPresent {
public:
    // Looks at the GL context current on this thread; not available unless it is a GLX context of
    // a CPU rasteriser that offers the extension.
    static PartialPresent probe();

    bool available() const { return _copy != nullptr; }
    // Rectangles in pixels, y down from the top of an output `outputHeight` pixels tall. False
    // when the display refused them (the window changed size under them): show a whole frame.
    bool show(const std::vector<PixelRect>& rects, int outputHeight) const;

private:
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    using Sync = int (*)(void*, int);
    using NextRequest = unsigned long (*)(void*);
    GetDisplay _display = nullptr;
    GetDrawable _drawable = nullptr;
    CopySubBuffer _copy = nullptr;
    SetErrorHandler _setErrorHandler = nullptr;
    Sync _sync = nullptr;
    NextRequest _nextRequest = nullptr;
};

}  // namespace rv

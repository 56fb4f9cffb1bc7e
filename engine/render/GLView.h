#pragma once
// The view as a model: the frame (window) size in pixels, the design resolution and its fit
// policy, and what follows from them: scale, viewport, visible size and origin in design points,
// and the mapping of frame pixels to design points. The render module opens the real window with
// the frame size; nothing here touches a device.
//
// Fixed height (the game's policy): the whole design height shows; scale = frame height / design
// height; the design width becomes ceil(frame width / scale), so the design area takes the
// frame's shape and the visible rectangle is all of it, from (0, 0). Screens that centre on the
// visible width and place by (width - 768) / 2 then stay in step on any shape. Fixed width alike.
//
// A width range (setDesignWidthRange) bounds the fixed height's free side to the shapes the
// screens are laid out for: a frame wider than the widest keeps the height and shows bars at the
// sides; one narrower than the narrowest is scaled to its width and shows bars above and below.
// Either way the design area is centred in the frame and the taps map through the same viewport.
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace rv {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

class GLView : public Ref {
public:
    // A view whose frame is 768 x 1024 pixels.
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.f);

    const std::string& getViewName() const { return _viewName; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameZoomFactor(float zoom) { _frameZoomFactor = zoom; }
    float getFrameZoomFactor() const { return _frameZoomFactor; }

    // The size asked for; under a fixed policy the free side then follows the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The design widths a fixed height may give (0 for no bound); a frame outside them is
    // letterboxed at the nearest one.
    void setDesignWidthRange(float minWidth, float maxWidth);
    // The design width this policy and range give a frame of the given size, before it is applied.
    float designWidthFor(const Size& frame) const;

    // Design-point rectangle that the frame shows.
    const Size& getVisibleSize() const { return _visibleSize; }
    const Vec2& getVisibleOrigin() const { return _visibleOrigin; }
    Rect getVisibleRect() const { return {_visibleOrigin, _visibleSize}; }
    // Frame pixels per design point.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design rectangle lies in the frame, in pixels from the bottom left (may exceed it).
    const Rect& getViewPortRect() const { return _viewPort; }
    // A frame pixel (origin top left, y down, as windows report) to a design point.
    Vec2 convertFrameToDesign(const Vec2& framePixel) const;
    // A design point to a frame pixel (origin top left, y down).
    Vec2 convertDesignToFrame(const Vec2& designPoint) const;

    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

private:
    GLView() = default;
    void updateDesignResolution();

    std::string _viewName;
    Size _frameSize{768.f, 1024.f};
    float _frameZoomFactor = 1.f;
    Size _requestedSize{768.f, 1024.f};  // as given; a frame resize starts from it again
    Size _designSize{768.f, 1024.f};     // in effect
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _minWidth = 0.f, _maxWidth = 0.f;  // 0: unbounded
    Size _visibleSize{768.f, 1024.f};
    Vec2 _visibleOrigin;
    float _scaleX = 1.f, _scaleY = 1.f;
    Rect _viewPort{0.f, 0.f, 768.f, 1024.f};
    bool _endRequested = false;
};

}  // namespace rv

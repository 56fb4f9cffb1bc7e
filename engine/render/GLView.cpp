/*
 * Maps between a frame in pixels and a design space in which content is laid out, with y pointing
 * up. Each accepted change to the frame size, requested resolution or width range runs
 * updateDesignResolution(), which derives scales, visible area and viewport together. The two
 * conversions only read that result, so it has to be current before they are called.
 */
#include "engine/render/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace rv {

GLView* GLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0.f, 0.f, 768.f, 1024.f), 1.f);
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    auto* v = new GLView();
    v->_viewName = viewName;
    v->_frameZoomFactor = frameZoomFactor > 0.f ? frameZoomFactor : 1.f;
    // Only the rect's size is used. A non-positive side is logged and not applied, but the view is
    // still returned.
    v->setFrameSize(rect.size.width, rect.size.height);
    v->autorelease();
    return v;
}

void GLView::setFrameSize(float width, float height) {
    if (width <= 0.f || height <= 0.f) {
        logE("view", "frame size must be positive");
        return;
    }
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) {
        logE("view", "design resolution must be positive");
        return;
    }
    // Kept apart from _designSize, which the policy may alter, so each recalculation starts from
    // the request and not from an earlier result.
    _requestedSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::setDesignWidthRange(float minWidth, float maxWidth) {
    // A maximum of 0 means no upper limit, so a positive minimum is accepted with it.
    if (minWidth < 0.f || maxWidth < 0.f || (maxWidth > 0.f && minWidth > maxWidth)) {
        logE("view", "design width range must be 0 <= min <= max");
        return;
    }
    _minWidth = minWidth;
    _maxWidth = maxWidth;
    updateDesignResolution();
}

float GLView::designWidthFor(const Size& frame) const {
    if (_policy != ResolutionPolicy::FIXED_HEIGHT || frame.width <= 0.f || frame.height <= 0.f)
        return _designSize.width;
    // The width that fills the frame once the height fits: for height 640 in a 1920x1080 frame the
    // scale is 1.6875, giving 1137.8, rounded up to 1138.
    const float w = std::ceil(frame.width / (frame.height / _requestedSize.height));
    if (_maxWidth > 0.f && w > _maxWidth) return _maxWidth;
    if (w < _minWidth) return _minWidth;
    return w;
}

void GLView::updateDesignResolution() {
    const float fw = _frameSize.width, fh = _frameSize.height;
    float dw = _requestedSize.width, dh = _requestedSize.height;
    float sx = fw / dw, sy = fh / dh;
    _visibleSize = _requestedSize;
    _visibleOrigin = Vec2::ZERO;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN:
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            // 400x300 in an 800x400 frame scales by 2, leaves 400x200 visible and puts the visible
            // origin at (0, 50).
            _visibleSize = Size(fw / sx, fh / sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            dw = designWidthFor(_frameSize);
            // Narrower than the range: the narrowest width fills the frame's width instead.
            sx = sy = dw > std::ceil(fw / sy) ? fw / dw : sy;
            _visibleSize = Size(dw, dh);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            dh = std::ceil(fh / sy);
            _visibleSize = Size(dw, dh);
            break;
    }
    _designSize = Size(dw, dh);
    if (_policy == ResolutionPolicy::NO_BORDER)
        _visibleOrigin = Vec2((dw - _visibleSize.width) / 2.f, (dh - _visibleSize.height) / 2.f);
    _scaleX = sx;
    _scaleY = sy;
    const float vw = dw * sx, vh = dh * sy;
    // Centred: the origin is positive where bars remain and negative where the design overflows
    // the frame.
    _viewPort = Rect((fw - vw) / 2.f, (fh - vh) / 2.f, vw, vh);
}

Vec2 GLView::convertFrameToDesign(const Vec2& framePixel) const {
    // Frame pixels count y down from the top, so y is flipped before the viewport offset and scale
    // are undone. Points in the bars land outside the design area.
    const float fromBottom = _frameSize.height - framePixel.y;
    return Vec2((framePixel.x - _viewPort.origin.x) / _scaleX, (fromBottom - _viewPort.origin.y) / _scaleY);
}

Vec2 GLView::convertDesignToFrame(const Vec2& designPoint) const {
    const float x = designPoint.x * _scaleX + _viewPort.origin.x;
    const float yFromBottom = designPoint.y * _scaleY + _viewPort.origin.y;
    return Vec2(x, _frameSize.height - yFromBottom);
}

}  // namespace rv

/*
 * Plays a video file as a node, driven by a small state machine. play() opens a decoder, update()
 * advances a clock and copies new pictures into a texture, and draw() shows that texture while
 * playing or paused. Stopping and completing both go through finish(), which drops the decoder and
 * then tells the listener. A touch or an accepting key stops playback early, and going to the
 * background pauses it.
 */
#include "engine/scene/VideoPlayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKey.h"
#include "engine/events/EventListenerKey.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VideoDecoder.h"
#include "engine/scene/SceneServices.h"

namespace rv {

VideoPlayer* VideoPlayer::create() {
    auto* v = new VideoPlayer();
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    v->_touchListener = EventListenerTouchOneByOne::create();
    v->_touchListener->retain();
    v->_touchListener->setSwallowTouches(true);
    // The callbacks hold a plain pointer, since a retained one would form a cycle with the
    // listener the player owns. Returning true claims the touch, which is then swallowed; when
    // nothing is playing the touch passes on.
    v->_touchListener->onTouchBegan = [v](Touch*, Event*) {
        if (!v->isPlaying() || !v->isVisible()) return false;
        v->stop();
        return true;
    };
    // A key that presses or goes back does what a touch does; the arrows are not for skipping.
    v->_keyListener = EventListenerKey::create();
    v->_keyListener->onKeyPressed = [v](EventKey* key) {
        const EventKey::Nav nav = key->getNav();
        // Repeats are ignored so that a key held down since before the video does not skip it.
        if (key->isRepeat() || !v->isPlaying() || !v->isVisible()) return;
        if (nav != EventKey::Nav::ACTIVATE && nav != EventKey::Nav::BACK && nav != EventKey::Nav::MENU)
            return;
        key->stopPropagation();
        v->stop();
    };
    v->autorelease();
    return v;
}

VideoPlayer::~VideoPlayer() {
    if (_touchListener) _touchListener->release();
    // Repeats the removal in onExit() so that a player destroyed without exiting leaves no
    // dangling pointer in the services.
    SceneServices::get().removeLifecycleListener(this);
}

void VideoPlayer::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    SceneServices& services = SceneServices::get();
    services.eventDispatcher().addEventListenerWithSceneGraphPriority(_touchListener, this);
    services.eventDispatcher().addEventListenerWithSceneGraphPriority(_keyListener.get(), this);
    services.addLifecycleListener(this);
}

void VideoPlayer::onExit() {
    SceneServices& services = SceneServices::get();
    services.eventDispatcher().removeEventListener(_touchListener);
    services.eventDispatcher().removeEventListener(_keyListener.get());
    services.removeLifecycleListener(this);
    Node::onExit();
}

void VideoPlayer::applicationDidEnterBackground() {
    if (isPlaying()) pause();
}

void VideoPlayer::emit(EventType event) {
    if (!_listener) return;
    // The listener may remove this player from its parent.
    RefPtr<VideoPlayer> self(this);
    // Calling a copy lets the callback replace the player's listener without destroying the
    // function being run. The player may be destroyed when this method returns, so callers must
    // make emit() their last use of it.
    Listener l = _listener;
    l(this, event);
}

void VideoPlayer::play() {
    if (_state == State::PLAYING) return;
    if (_state == State::PAUSED) {
        resume();
        return;
    }
    _clock = 0.0;
    _failedToOpen = false;
    std::string path = FileUtils::getInstance()->fullPathForFilename(_fileName);
    _decoder = path.empty() ? nullptr : VideoDecoder::open(path);
    if (!_decoder) {
        if (!path.empty()) logE("video", "cannot play " + _fileName + "; reporting it as completed");
        // A file that cannot be opened still enters PLAYING; the next update() completes it. The
        // listener thus gets PLAYING and then COMPLETED, as for a real video, and never a
        // completion from inside play().
        _failedToOpen = true;
    }
    _state = State::PLAYING;
    emit(EventType::PLAYING);
}

void VideoPlayer::pause() {
    if (_state != State::PLAYING) return;
    _state = State::PAUSED;
    emit(EventType::PAUSED);
}

void VideoPlayer::resume() {
    if (_state != State::PAUSED) return;
    _state = State::PLAYING;
    emit(EventType::PLAYING);
}

void VideoPlayer::finish(State state, EventType event) {
    _state = state;
    // State and decoder are settled before the event goes out, so a listener may call play() at
    // once without its new decoder being dropped here.
    _decoder.reset();
    emit(event);
}

void VideoPlayer::stop() {
    if (_state != State::PLAYING && _state != State::PAUSED) return;
    finish(State::STOPPED, EventType::STOPPED);
}

void VideoPlayer::update(float dt) {
    if (_state != State::PLAYING) return;
    if (_failedToOpen) {
        finish(State::COMPLETED, EventType::COMPLETED);
        return;
    }
    // Only time spent in PLAYING is added, so a paused video goes on from where it stood.
    _clock += dt;
    if (_decoder->advanceTo(_clock)) {
        const auto& px = _decoder->getPixels();
        // The pixels are copied because the texture takes over the buffer it is given, while the
        // decoder keeps its own.
        std::vector<uint8_t> copy(px.begin(), px.end());
        if (!_texture) {
            _texture = RefPtr<Texture2D>(Texture2D::createWithPixels(_decoder->getWidth(), _decoder->getHeight(), std::move(copy)));
        } else {
            _texture->setPixels(_decoder->getWidth(), _decoder->getHeight(), std::move(copy));
        }
    }
    // The later of the stated duration and the last picture's time counts: with 2.0 and 2.03
    // seconds, playback completes at 2.03. The decoder must have finished as well.
    double end = std::max(_decoder->getDuration(), _decoder->getFrameTime());
    if (_decoder->isFinished() && _clock >= end - 1e-6) finish(State::COMPLETED, EventType::COMPLETED);
}

void VideoPlayer::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (_state != State::PLAYING && _state != State::PAUSED) return;
    const SceneServices& services = SceneServices::get();
    // Full screen ignores the node's own transform: the picture covers the visible area.
    AffineTransform xf = _fullScreen ? AffineTransform::IDENTITY : world;
    Rect box = _fullScreen ? Rect(services.getVisibleOrigin(), services.getVisibleSize())
                           : Rect(Vec2(), getContentSize());
    uint8_t a = state.opacity;
    // The black backdrop fills the bars around the picture and shows even before the first picture
    // exists; it fades with the node's opacity.
    if (_fullScreen) renderer.drawSolidRect(xf, box, Color4B(0, 0, 0, a));
    if (!_texture || _texture->getPixelsWide() <= 0) return;
    Rect pic = box;
    if (_keepAspect) {
        float vw = float(_texture->getPixelsWide()), vh = float(_texture->getPixelsHigh());
        // The smaller ratio fits the whole picture: 1280 x 720 in a 960 x 640 box gives min(0.75,
        // 0.89) = 0.75, so 960 x 540 with bars of 50 above and below.
        float s = std::min(box.size.width / vw, box.size.height / vh);
        pic.size = Size(vw * s, vh * s);
        pic.origin = Vec2(box.getMidX() - pic.size.width / 2, box.getMidY() - pic.size.height / 2);
    }
    Color4B c(state.color, a);
    // Corners run bottom-left, bottom-right, top-left, top-right. The bottom ones take texture row
    // 1 because the pixel rows start at the top while y points up.
    Vertex v[4] = {{xf.apply({pic.getMinX(), pic.getMinY()}), c, {0.f, 1.f}},
                   {xf.apply({pic.getMaxX(), pic.getMinY()}), c, {1.f, 1.f}},
                   {xf.apply({pic.getMinX(), pic.getMaxY()}), c, {0.f, 0.f}},
                   {xf.apply({pic.getMaxX(), pic.getMaxY()}), c, {1.f, 0.f}}};
    renderer.drawQuad(_texture.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, v);
}

}  // namespace rv

#pragma once
// A video on a node, decoded with FFmpeg on the engine clock (so headless runs play it too) and
// shown as a texture. Full screen, it covers the visible area over black, keeping its aspect ratio
// when asked; otherwise it fills its content size.
//
// Events go to the listener: PLAYING on play(), PAUSED on pause() or when the application enters
// the background, STOPPED on stop(), on a touch on the playing video or on a key that presses or
// goes back (EventKey ACTIVATE, BACK, MENU), COMPLETED on the frame where the engine clock passes
// the video's end. A file that cannot be played reports COMPLETED on the
// next frame after play(), so whoever waits for the end is never stuck.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/LifecycleListener.h"
#include "engine/scene/Node.h"

namespace rv {

class EventListenerKey;
class EventListenerTouchOneByOne;
class Texture2D;
class VideoDecoder;

class VideoPlayer : public Node, public LifecycleListener {
public:
    enum class EventType { PLAYING, PAUSED, STOPPED, COMPLETED };
    using Listener = std::function<void(Ref* sender, EventType event)>;

    static VideoPlayer* create();
    ~VideoPlayer() override;

    // Looked up through the search paths when play() starts.
    void setFileName(const std::string& name) { _fileName = name; }
    const std::string& getFileName() const { return _fileName; }
    void play();
    void pause() override;
    void resume() override;
    void stop();
    bool isPlaying() const { return _state == State::PLAYING; }
    // Seconds of video played.
    double getCurrentTime() const { return _clock; }

    void addEventListener(Listener listener) { _listener = std::move(listener); }
    void setFullScreenEnabled(bool on) { _fullScreen = on; }
    bool isFullScreenEnabled() const { return _fullScreen; }
    void setKeepAspectRatioEnabled(bool on) { _keepAspect = on; }
    bool isKeepAspectRatioEnabled() const { return _keepAspect; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // A playing video pauses while the application is in the background.
    void applicationDidEnterBackground() override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

protected:
    VideoPlayer() = default;

private:
    enum class State { IDLE, PLAYING, PAUSED, STOPPED, COMPLETED };
    void emit(EventType event);
    void finish(State state, EventType event);

    std::string _fileName;
    std::unique_ptr<VideoDecoder> _decoder;
    RefPtr<Texture2D> _texture;
    Listener _listener;
    State _state = State::IDLE;
    double _clock = 0.0;
    bool _failedToOpen = false;
    bool _fullScreen = false;
    bool _keepAspect = false;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    RefPtr<EventListenerKey> _keyListener;
};

}  // namespace rv

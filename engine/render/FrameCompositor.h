#pragma once
// Takes the draw calls of a frame to the screen. Immediate: each call is drawn as it comes.
// Deferred (a window): the calls are kept until present(), which brings what the output holds
// from the frame shown last to this one by drawing again only the rectangles where the two differ
// (FrameDamage), and leaves out a frame equal to the one shown; a still screen costs no drawing and
// a small animation little. Where the last frame's pixels stay (the present strategy) is chosen
// with the first frame: the window's back buffer, shown a rectangle at a time on CPU rasterisers
// (PartialPresent), else a canvas texture copied to the window with each swap.
//
// A frame cannot be compared with one drawn before a texture was uploaded (its quads would look
// the same but show other pixels): it is drawn whole. A device copy given up while a frame is drawn
// is destroyed once the frame is shown (DeviceTextures::collect); a new copy, which may take the
// address of a destroyed one, comes only with an upload, so no kept frame is compared with a frame
// naming it.
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/FrameDamage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace rv {

class DeviceTextures;
class PartialPresent;

// One draw call: triangles of one device texture (null: vertex colours only) and one SDL blend
// mode, in output pixels. The pointers need only last for the call to submit().
struct DrawCall {
    SDL_Texture* texture;
    int blendMode;
    const SDL_Vertex* vertices;
    int vertexCount;
    const int* indices;
    int indexCount;
};

class FrameCompositor {
public:
    // `windowKeepsPixels`: the platform keeps the window's pixels from one present to the next
    // (RendererConfig::keepsPixels), so frames are drawn over the last one right there.
    FrameCompositor(SDL_Renderer* renderer, DeviceTextures& textures, bool windowKeepsPixels);
    ~FrameCompositor();
    FrameCompositor(const FrameCompositor&) = delete;
    FrameCompositor& operator=(const FrameCompositor&) = delete;

    // Off by default (tests and benchmarks time the drawing itself).
    void setDeferred(bool deferred);
    bool isDeferred() const { return _deferred; }
    // Output pixels drawing stays inside (empty: all of it); the clear always covers everything.
    void setClip(const PixelRect& clip);

    void beginFrame(const Color4B& clearColor);
    void submit(const DrawCall& call);
    // Deferred: draws the frame kept back now (a read-back needs its pixels); what is submitted
    // afterwards is drawn as it comes. False when nothing differed from the frame shown.
    bool compose();
    // Shows the frame; false when it was left out because it is exactly the one on screen.
    bool present();
    // The next present() shows its frame even if unchanged and draws it whole (the window was
    // exposed or resized).
    void invalidate() {
        _mustPresent = true;
        _mustRedraw = true;
    }

    // Deferred: the rectangles of output pixels the last composed frame drew again (the whole
    // output when it was drawn whole; none when nothing changed).
    const std::vector<PixelRect>& getRedrawnRects() const { return _changed; }
    // Deferred: whether frames are kept in the window's back buffer rather than in a canvas;
    // known after the first frame.
    bool keepsFramesInBackBuffer() const { return _keep == Keep::BackBuffer; }

private:
    struct Frame;
    void issue(const DrawCall& call);
    void issueClear(const Color4B& color);
    void issueWhole(const Frame& frame);
    void applyClip(const PixelRect& clip);
    bool ensureCanvas();
    void dropKeptPixels();
    PixelRect output() const;

    SDL_Renderer* _renderer;
    DeviceTextures& _textures;
    std::unique_ptr<Frame> _frame;  // being drawn
    // Frames shown, the latest first.
    std::vector<std::unique_ptr<Frame>> _history;
    // Where the last frame's pixels are kept for the next one to draw over: the window's back
    // buffer, shown a rectangle at a time (CPU rasterisers), the window itself when the platform
    // keeps its pixels, else a canvas copied to the window.
    enum class Keep { Unknown, BackBuffer, Window, Canvas };
    Keep _keep = Keep::Unknown;
    bool _windowKeepsPixels;
    std::unique_ptr<PartialPresent> _partial;
    std::vector<PixelRect> _changed;  // by the frame composed last
    PixelRect _composedSize;          // of the output it was composed for
    int _partialRefusals = 0;
    bool _deferred = false;
    bool _mustPresent = true;
    // The pixels drawn over do not hold the frame shown (new, resized, or a texture under it changed).
    bool _mustRedraw = true;
    uint64_t _uploadsSeen = 0;
    uint64_t _destroyedSeen = 0;
    SDL_Texture* _canvas = nullptr;
    bool _canvasFailed = false;
    PixelRect _clip;  // empty: none
};

}  // namespace rv

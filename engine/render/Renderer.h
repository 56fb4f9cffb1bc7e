#pragma once
// Draws the scene through SDL2's renderer. Nodes hand it quads in design points; the work is
// split by job:
//   QuadBatcher      quads of the same texture and blend into one draw call (a board of one sheet
//                    costs one call); any change of texture or blend, a read-back or the end of the
//                    frame flushes the run;
//   FrameCompositor  the frame's calls to the screen, at once or (deferred, in a window) kept
//                    and drawn only where they differ from the frame shown, with its present
//                    strategy;
//   DeviceTextures   the device copies of the textures drawn;
//   ReadBack         the output's pixels, for screenshots and tests.
//
// One Renderer at a time owns SDL's video subsystem, the window (a real one, or one on the
// `offscreen` driver when headless) and the device copies of the textures it has drawn; those
// copies are released when either the texture or the Renderer goes away.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/RendererConfig.h"
#include "engine/render/Vertex.h"

struct SDL_Window;
struct SDL_Renderer;

namespace rv {

class DeviceTextures;
class FrameCompositor;
class QuadBatcher;
class Texture2D;
struct AffineTransform;

class Renderer {
public:
    // Null (and one log line) when neither the OpenGL nor the software renderer can be created.
    static std::unique_ptr<Renderer> create(const RendererConfig& config);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Maps design points to output pixels: pixel x = (x - origin.x) * scale, pixel y counted down
    // from the top of the output. `scale` is output pixels per design point.
    void setViewport(const Vec2& visibleOrigin, float scale);
    // Drawing stays inside `pixels` (origin top left, y down), e.g. the picture between the bars
    // of a letterboxed view; an empty rectangle draws over the whole output. Clearing a frame
    // always clears all of it.
    void setClip(const Rect& pixels);
    Vec2 getViewportOrigin() const { return _origin; }
    float getViewportScale() const { return _scale; }
    // Output size in pixels (larger than the window's size in points on HiDPI displays).
    Size getOutputSize() const;

    void beginFrame(const Color4B& clearColor);
    // Corners in the order bottom-left, bottom-right, top-left, top-right. A null texture draws the
    // vertex colours only.
    void drawQuad(Texture2D* texture, const BlendFunc& blend, const Vertex (&corners)[4]);
    // A solid rectangle given in node space, placed by `world`.
    void drawSolidRect(const AffineTransform& world, const Rect& rect, const Color4B& color);
    void flush();
    // Flushes and shows the frame; false when the frame was left out because it is exactly the one
    // on screen (deferred mode only).
    bool present();
    // Deferred: draw calls are kept until present(), which draws over the frame shown only the
    // rectangles where the two differ (a quad moved, changed, came or went) and leaves out a frame
    // equal to it, so a still screen costs no drawing and a small animation little. Reading
    // pixels draws the kept frame. Off by default (tests and benchmarks time the drawing itself).
    void setDeferred(bool deferred);
    // The next present() shows its frame even if unchanged and draws it whole (the window was
    // exposed or resized).
    void invalidate();
    // Deferred: the rectangles of output pixels the last composed frame drew again (the whole
    // output when it was drawn whole; none when nothing changed).
    const std::vector<PixelRect>& getRedrawnRects() const;
    // Deferred: whether frames are kept in the window's back buffer (shown a rectangle at a time)
    // rather than in a canvas; known after the first frame.
    bool keepsFramesInBackBuffer() const;

    // Draw calls and quads since beginFrame (tests and the benchmark read them).
    int getDrawCallCount() const;
    int getQuadCount() const;
    // Textures uploaded to the device since the renderer opened.
    int getUploadCount() const;

    // Writes what has been drawn so far this frame as a PNG. False (and a log line) on failure.
    bool saveScreenshot(const std::string& path);
    // The same pixels in memory, RGBA8 rows top to bottom; empty on failure.
    std::vector<uint8_t> readPixels(int* width, int* height);

    const std::string& getDriverName() const { return _driverName; }
    bool isHeadless() const { return _config.headless; }
    SDL_Window* getWindow() const { return _window; }
    SDL_Renderer* getSDLRenderer() const { return _renderer; }

private:
    Renderer() = default;
    bool open(const RendererConfig& config);
    void setWindowIcon(const std::string& path);

    RendererConfig _config;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _driverName;
    Vec2 _origin;
    float _scale = 1.f;

    std::unique_ptr<DeviceTextures> _textures;
    std::unique_ptr<FrameCompositor> _frames;
    std::unique_ptr<QuadBatcher> _batcher;
};

}  // namespace rv

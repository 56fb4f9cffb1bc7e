#pragma once
// Turns the quads nodes draw (design points, whole-image texture coordinates) into draw calls:
// consecutive quads of the same texture and blend are collected into one run, handed to the frame
// compositor as one call when the texture or blend changes or the frame is flushed.
//
// On the way it places each corner in output pixels, maps texture coordinates into the rectangle
// the device copy holds, draws an opaque image at full opacity without blending, leaves out the
// fully transparent parts of a quad, and draws the placeholder for an image that no longer decodes.
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

struct SDL_Texture;
struct SDL_Vertex;

namespace rv {

class DeviceTextures;
class FrameCompositor;
class Texture2D;

class QuadBatcher {
public:
    QuadBatcher(DeviceTextures& textures, FrameCompositor& frames);
    ~QuadBatcher();
    QuadBatcher(const QuadBatcher&) = delete;
    QuadBatcher& operator=(const QuadBatcher&) = delete;

    // Output pixel = (point - origin) * scale, y counted down from `outputHeight`.
    void setTransform(const Vec2& origin, float scale, float outputHeight);
    // Drops a run left open and starts counting calls and quads again.
    void begin();
    void drawQuad(Texture2D* texture, const BlendFunc& blend, const Vertex (&corners)[4]);
    // Hands the open run on as one call.
    void flush();

    // Since begin().
    int drawCallCount() const { return _drawCalls; }
    int quadCount() const { return _quads; }

private:
    bool drawContentOnly(Texture2D* texture, const BlendFunc& blend, const Vertex (&quad)[4]);
    void emitQuad(Texture2D* texture, const BlendFunc& blend, const Vertex (&quad)[4]);

    DeviceTextures& _textures;
    FrameCompositor& _frames;
    Vec2 _origin;
    float _scale = 1.f;
    float _outputHeight = 0.f;

    // The open run.
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    Texture2D* _texture = nullptr;
    // Its device copy, taken when the run opened: the texture may go before the run is flushed.
    SDL_Texture* _device = nullptr;
    BlendFunc _blend;
    bool _open = false;
    // Texture coordinates of the whole image to those of its stored rectangle: u' = (u w - x) / sw.
    bool _mapped = false;
    double _fullW = 1, _fullH = 1, _storedX = 0, _storedY = 0, _storedW = 1, _storedH = 1;

    int _drawCalls = 0;
    int _quads = 0;
};

}  // namespace rv

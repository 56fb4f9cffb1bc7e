#pragma once
// TrueType text rendered to pixels through SDL2_ttf. Fonts stay open for the process, one per
// (file, size); rendering is white on transparent so the label's colour can tint it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rv {

class TrueTypeFont {
public:
    enum class Align { LEFT, CENTER, RIGHT };

    // Null (logged once per file and size) when the file cannot be opened as a font.
    static TrueTypeFont* get(const std::string& fullPath, int pointSize);
    ~TrueTypeFont();

    // RGBA8 pixels of `text` ("\n" breaks lines; lines longer than wrapWidth > 0 wrap). An empty
    // text gives 0 x 0. `width`/`height` receive the size in pixels.
    std::vector<uint8_t> render(const std::string& text, Align align, int wrapWidth, int* width, int* height);
    int getLineHeight() const;

private:
    struct Impl;
    explicit TrueTypeFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rv

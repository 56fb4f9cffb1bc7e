#pragma once
// A small ring that fills as the files a screen waits for arrive: a dim full circle with a gold
// arc over it, drawn from code (it shows while the art it waits for is missing, so it needs none).
#include "engine/scene/Sprite.h"

class LoadingRing : public rv::Sprite {
public:
    static constexpr int kSize = 64;  // points across

    // Autoreleased; starts empty.
    static LoadingRing* create();
    // 0..1 of the arc; redrawn only when it moves by a visible step.
    void setProgress(float progress);
    float getProgress() const { return _progress; }

protected:
    LoadingRing() = default;

private:
    void redraw();
    float _progress = 0.f;
    int _drawnStep = -1;
};

#pragma once
// An ordered list of sprite frames with a delay per frame, played by the Animate action. Each
// frame may last several delay units; the duration of one loop is delayPerUnit x total units.
// The animation retains its frames.
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace rv {

class SpriteFrame;

class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1.f;
    };

    static Animation* create();
    // `loops` is the number of plays of the frame list (0 and 1 both play it once).
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned loops = 1);

    // A null frame is skipped.
    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole image in `imageFile` (the placeholder when missing).
    void addSpriteFrameWithFile(const std::string& imageFile);

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds < 0.f ? 0.f : seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // When set, the sprite shows the frame it had before the animation once the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    const std::vector<Frame>& getFrames() const { return _frames; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // Seconds of one play of the frame list.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

private:
    Animation() = default;
    std::vector<Frame> _frames;
    float _delayPerUnit = 0.f;
    float _totalDelayUnits = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace rv

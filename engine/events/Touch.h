#pragma once
// One finger (or the mouse) from the moment it goes down until it lifts. Locations are world
// design points (768 x 1024 space, origin bottom left). The dispatcher's TouchInput owns touches
// by id; listeners may retain one past the touch's end.
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace rv {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getID() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    // Movement since the previous location.
    Vec2 getDelta() const { return _location - _previous; }

    // A new location: the current one becomes the previous.
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    int _id = 0;
    Vec2 _location, _previous, _start;
};

}  // namespace rv

/*
 * Turns raw platform points into Touch objects and sends them on as events. handle traces each
 * point, looks its id up in _active, updates that map and collects the touches, then dispatches
 * one event for the whole batch. cancelAll feeds the last known locations back through handle, so
 * those touches are traced and removed the same way.
 */
#include "engine/events/TouchInput.h"

#include <cstdio>

#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace rv {
namespace {
void traceTouch(EventTouch::EventCode phase, int id, const Vec2& p) {
    char detail[96];
    std::snprintf(detail, sizeof detail, "%s %d %.1f %.1f", EventTouch::phaseName(phase), id, p.x, p.y);
    Trace::emit("touch", detail);
}
}  // namespace

Touch* TouchInput::getTouch(int id) const {
    auto it = _active.find(id);
    return it == _active.end() ? nullptr : it->second.get();
}

void TouchInput::handle(EventTouch::EventCode phase, const std::vector<Point>& points) {
    using Code = EventTouch::EventCode;
    std::vector<RefPtr<Touch>> batch;  // retained through the dispatch
    for (const Point& p : points) {
        traceTouch(phase, p.id, p.location);
        auto it = _active.find(p.id);
        if (phase == Code::BEGAN) {
            if (it != _active.end()) {
                // The platform lost the end of this finger: close it before reusing the id.
                RefPtr<Touch> stale = it->second;
                // Erased before the dispatch, so getTouch returns null for this id while listeners
                // handle the cancel; stale keeps the touch alive until then.
                _active.erase(it);
                EventTouch cancel(Code::CANCELLED, {stale.get()});
                _dispatcher.dispatchEvent(&cancel);
            }
            RefPtr<Touch> t(Touch::create(p.id, p.location));
            _active[p.id] = t;
            batch.push_back(t);
            continue;
        }
        if (it == _active.end()) continue;
        it->second->moveTo(p.location);
        batch.push_back(it->second);
        // The batch holds its own reference, so the touch outlives its removal here.
        if (phase == Code::ENDED || phase == Code::CANCELLED) _active.erase(it);
    }
    if (batch.empty()) return;
    std::vector<Touch*> touches;
    for (auto& t : batch) touches.push_back(t.get());
    EventTouch event(phase, touches);
    _dispatcher.dispatchEvent(&event);
}

void TouchInput::cancelAll() {
    std::vector<Point> points;
    // Points are copied out first because handle erases from _active, which would invalidate this
    // loop's iterator.
    for (auto& [id, t] : _active) points.push_back({id, t->getLocation()});
    if (!points.empty()) handle(EventTouch::EventCode::CANCELLED, points);
}

}  // namespace rv

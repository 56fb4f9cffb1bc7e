/*
 * Carries the counting behind Ref and the queue of pending releases. autorelease leaves the count
 * alone and queues the pointer, and drain later calls release, which deletes at zero. The count
 * and queue are unsynchronised, so use them from one thread.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <vector>

namespace rv {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain on a released object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release on a released object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

struct AutoreleasePool::Impl {
    std::vector<Ref*> objects;
};

AutoreleasePool::Impl& AutoreleasePool::impl() const {
    static Impl instance;
    return instance;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

// Duplicates are kept: an object queued twice is released twice.
void AutoreleasePool::addObject(Ref* object) { impl().objects.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Destructors may autorelease more objects; swapping first keeps this loop's vector from
    // changing under it.
    batch.swap(impl().objects);
    for (Ref* r : batch) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    const auto& v = impl().objects;
    return std::find(v.begin(), v.end(), object) != v.end();
}

size_t AutoreleasePool::size() const { return impl().objects.size(); }

}  // namespace rv

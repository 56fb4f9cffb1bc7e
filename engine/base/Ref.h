#pragma once
// Intrusive reference counting for engine objects. A new object starts with one reference owned
// by whoever called `new`; factories hand it to the autorelease pool so the caller gets an object
// that lives until the end of the frame unless something retains it. The pool is drained once per
// frame by the Director.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace rv {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when the last one goes.
    void release();
    // Queues one release for the next pool drain. Returns this for chaining in factories.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    uint32_t _referenceCount = 1;
};

// Retains a pointer for the lifetime of this handle: the way plain C++ owners (a singleton, a test,
// a layer holding a node that is not its child) keep an engine object alive.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(_p, o._p); return *this; }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { RefPtr().swapWith(*this); }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a._p == b._p; }
    friend bool operator==(const RefPtr& a, const T* b) { return a._p == b; }

private:
    void swapWith(RefPtr& o) noexcept { std::swap(_p, o._p); }
    T* _p = nullptr;
};

// The per-frame pool. Objects autoreleased during a frame are released once at drain().
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every queued object; objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const;

private:
    AutoreleasePool() = default;
    struct Impl;
    Impl& impl() const;
};

}  // namespace rv



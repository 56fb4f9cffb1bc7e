#include "engine/render/DecodeBatch.h"

#include <SDL_thread.h>

#include <algorithm>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace rv {

int DecodeBatch::defaultWorkerCount() {
#ifdef __linux__
    // The cores this process may run on (taskset, containers), not every core of the machine.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 2 : int(n);
}

DecodeBatch::DecodeBatch(int workers) : _workers(workers < 1 ? defaultWorkerCount() : workers) {}

DecodeBatch::~DecodeBatch() {
    // A batch given up before it finished still owns its workers: let them end first.
    for (auto& t : _threads)
        if (t.valid()) t.wait();
}

size_t DecodeBatch::add(std::string path) {
    _paths.push_back(std::move(path));
    return _paths.size() - 1;
}

void DecodeBatch::start() {
    if (_started) return;
    _started = true;
    _results.resize(_paths.size());
    _ready.assign(_paths.size(), 0);
    Texture2D::prepareDecoders();
    const size_t threads = std::min(_paths.size(), size_t(_workers));
    if (threads <= 1) {
        work();
        return;
    }
    for (size_t i = 0; i < threads; ++i)
        _threads.push_back(std::async(std::launch::async, [this] {
            work();
            // A failed decode leaves its error text in SDL's storage for this thread, which SDL
            // frees only for threads it started itself.
            SDL_TLSCleanup();
        }));
}

void DecodeBatch::work() {
    for (size_t i = _next++; i < _paths.size(); i = _next++) {
        Texture2D::Decoded d = Texture2D::decodeFile(_paths[i]);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _results[i] = std::move(d);
            _ready[i] = 1;
        }
        ++_finished;
        _readyChanged.notify_all();
    }
}

void DecodeBatch::wait() {
    for (auto& t : _threads)
        if (t.valid()) t.wait();
    // The futures of std::async join their threads when destroyed: once this returns, no worker
    // of the batch is still winding down (a leak check at exit must not meet one half gone).
    _threads.clear();
}

Texture2D::Decoded DecodeBatch::take(size_t index) {
    if (!_started) start();
    if (index >= _paths.size()) {
        Texture2D::Decoded none;
        none.error = "no such entry in the decode batch";
        return none;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _readyChanged.wait(lock, [&] { return _ready[index] != 0; });
    return std::move(_results[index]);
}

}  // namespace rv

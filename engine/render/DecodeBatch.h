#pragma once
// Decodes a list of image files side by side. The files are read inside the workers too, so a
// batch keeps every core busy from the first byte. With one worker (the web build, which has no
// threads) start() decodes every file inline on the calling thread before it returns; with more,
// start() returns at once and the workers run until the list is done.
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace rv {

class DecodeBatch {
public:
    // `workers` < 1 means one per core.
    explicit DecodeBatch(int workers);
    ~DecodeBatch();
    DecodeBatch(const DecodeBatch&) = delete;
    DecodeBatch& operator=(const DecodeBatch&) = delete;

    // Before start(): one full path per image; returns its index.
    size_t add(std::string path);
    void start();
    // Blocks until entry `index` is decoded, then hands it over (once).
    Texture2D::Decoded take(size_t index);
    // Blocks until every entry is decoded.
    void wait();
    bool isDone() const { return _finished.load() == _paths.size(); }

    // The worker count meant by "one per core".
    static int defaultWorkerCount();

private:
    void work();

    int _workers;
    std::vector<std::string> _paths;
    std::vector<Texture2D::Decoded> _results;
    std::vector<char> _ready;  // under _mutex
    std::mutex _mutex;
    std::condition_variable _readyChanged;
    std::atomic<size_t> _next{0};
    std::atomic<size_t> _finished{0};
    std::vector<std::future<void>> _threads;
    bool _started = false;
};

}  // namespace rv

/*
 * Queues image files as jobs and writes them together in finish(), where threads, the calling one
 * included, draw job indexes from one atomic counter. Jobs hold plain pointers into the owned
 * storage or to borrowed images, so that storage is released only after every thread has joined.
 */
#include "PngWrites.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace artgen {

void PngWrites::take(Image image, const std::filesystem::path& path) {
    // Held by unique_ptr so the address stored in the job stays valid when the vector grows.
    owned_.push_back(std::make_unique<Image>(std::move(image)));
    jobs_.push_back({owned_.back().get(), path});
}

void PngWrites::take(SheetTexture sheet, const std::filesystem::path& path) {
    sheets_.push_back(std::make_unique<SheetTexture>(std::move(sheet)));
    jobs_.push_back({&sheets_.back()->shelves, path, sheets_.back().get()});
}

void PngWrites::borrow(const Image& image, const std::filesystem::path& path) {
    jobs_.push_back({&image, path});
}

bool PngWrites::finish(std::string& error) {
    // One char per job, not vector<bool>, whose packed bits would make threads writing
    // neighbouring results race.
    std::vector<char> failed(jobs_.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs_.size(); i = next++)
            if (const SheetTexture* sheet = jobs_[i].sheet)
                failed[i] = !sheet->shelves.writeCompactPng(jobs_[i].path.string(), sheet->moves, sheet->width,
                                                            sheet->height);
            else
                failed[i] = !jobs_[i].image->writeCompactPng(jobs_[i].path.string());
    };
    // hardware_concurrency() may return 0, and clamp needs its upper bound to be at least 1 even
    // with no jobs.
    const size_t threads =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, jobs_.size() ? jobs_.size() : 1);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    const auto bad = std::find(failed.begin(), failed.end(), 1);
    if (bad != failed.end())
        error = "cannot write " + jobs_[size_t(bad - failed.begin())].path.filename().string();
    jobs_.clear();
    owned_.clear();
    sheets_.clear();
    return bad == failed.end();
}

}  // namespace artgen

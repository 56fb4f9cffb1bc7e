/*
 * Queues pictures and writes them in one parallel pass. Jobs hold bare pointers: sheets are kept
 * alive here, borrowed images by the caller. finish() has its threads draw jobs from one shared
 * counter, then reports failure, keeps the stored forms for count() and empties the queue.
 */
#include "ImageWrites.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace artgen {

void ImageWrites::take(SheetTexture sheet, const std::filesystem::path& path, Encoding encoding) {
    sheets_.push_back(std::make_unique<SheetTexture>(std::move(sheet)));
    // The job points into the heap-held sheet, so its pointers survive sheets_ reallocating as
    // more are taken.
    jobs_.push_back({&sheets_.back()->shelves, path, encoding, sheets_.back().get()});
}

void ImageWrites::borrow(const Image& image, const std::filesystem::path& path, Encoding encoding) {
    jobs_.push_back({&image, path, encoding});
}

bool ImageWrites::finish(std::string& error) {
    // A char per job, because threads setting neighbouring bits of a vector<bool> would race.
    std::vector<char> failed(jobs_.size(), 0);
    std::atomic<size_t> next{0};
    // The largest pictures first, so no core is left with a big sheet while the others are idle.
    std::vector<size_t> order(jobs_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return int64_t(jobs_[a].image->width()) * jobs_[a].image->height() >
               int64_t(jobs_[b].image->width()) * jobs_[b].image->height();
    });
    auto work = [&] {
        for (size_t n = next++; n < order.size(); n = next++) {
            Job& job = jobs_[order[n]];
            const std::string path = job.path.string();
            if (const SheetTexture* sheet = job.sheet)
                failed[order[n]] = !sheet->shelves.writeGameImage(path, sheet->moves, sheet->width, sheet->height,
                                                                  job.encoding, &job.stored);
            else
                failed[order[n]] = !job.image->writeGameImage(path, job.encoding, &job.stored);
        }
    };
    // hardware_concurrency() may return 0, hence the lower bound of 1. With 3 jobs on 8 cores, two
    // pool threads and the calling one run.
    const size_t threads =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, jobs_.size() ? jobs_.size() : 1);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Flags are kept by queue position, so the earliest queued failure is named, whichever thread
    // failed first.
    const auto bad = std::find(failed.begin(), failed.end(), 1);
    if (bad != failed.end())
        error = "cannot write " + jobs_[size_t(bad - failed.begin())].path.filename().string();
    written_.clear();
    for (const Job& job : jobs_) written_.push_back(job.stored);
    jobs_.clear();
    sheets_.clear();
    return bad == failed.end();
}

int ImageWrites::count(Stored form) const { return int(std::count(written_.begin(), written_.end(), form)); }

}  // namespace artgen

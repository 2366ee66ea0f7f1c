/*
 * Hands frames one at a time from the calling thread to a writer thread that compresses them to
 * PNG. The pending_ flag passes ownership of the single frame buffer: Save fills it and sets the
 * flag, WriteFrames writes the file and clears it. One condition variable serves both directions,
 * so every change is announced with notify_all.
 */
#include "engine/gl/frame_saver.h"

#include <utility>

#include "engine/assets/png.h"
#include "engine/gl/renderer.h"
#include "engine/log/log.h"

namespace engine {

FrameSaver::FrameSaver() : writer_([this] { WriteFrames(); }) {}

FrameSaver::~FrameSaver() {
    Flush();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void FrameSaver::Save(const Renderer& renderer, std::filesystem::path file) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    ReportFailures(lock);
    // The read-back stays on this thread, which owns the GL context.
    renderer.ReadRowsBottomUp(rows_);
    if (rows_.empty()) {
        return;
    }
    file_ = std::move(file);
    width_ = renderer.Width();
    height_ = renderer.Height();
    pending_ = true;
    lock.unlock();
    changed_.notify_all();
}

void FrameSaver::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    ReportFailures(lock);
}

// Expects the lock held and returns with it held, but releases it while logging. Failures are
// moved out first, so each is reported once.
void FrameSaver::ReportFailures(std::unique_lock<std::mutex>& lock) {
    std::vector<std::string> failures = std::exchange(failures_, {});
    reported_ += static_cast<int>(failures.size());
    lock.unlock();
    for (const std::string& failure : failures) {
        LogError(failure);
    }
    lock.lock();
}

void FrameSaver::WriteFrames() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        // Reached with nothing pending only when stopping, so a frame already handed over is still
        // written.
        if (!pending_) {
            return;
        }
        // Compression runs unlocked; pending_ stays true meanwhile, which keeps Save away from the
        // buffer.
        lock.unlock();
        std::string error;
        const bool written = WritePng(file_, width_, height_, rows_, error, {.fast = true, .bottomUp = true});
        lock.lock();
        if (!written) {
            failures_.push_back("Capture " + file_.string() + " failed: " + error);
        }
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace engine

#include "engine/xlsx/read_ahead.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace engine::xlsx {
namespace {

// Pieces held at most: enough to keep both sides busy, few enough to bound the memory.
constexpr std::size_t kDepth = 4;

// Unwinds the producer once the consumer has given up.
struct Abandoned {};

class PieceQueue {
public:
    // Producer side; throws Abandoned when the consumer is gone.
    void Push(std::string_view piece) {
        std::unique_lock hold(mutex_);
        changed_.wait(hold, [this] { return abandoned_ || pieces_.size() < kDepth; });
        if (abandoned_) {
            throw Abandoned{};
        }
        std::string copy = TakeSpare();
        copy.assign(piece);
        pieces_.push_back(std::move(copy));
        changed_.notify_all();
    }
    void Close(std::exception_ptr failure) {
        const std::lock_guard hold(mutex_);
        closed_ = true;
        failure_ = std::move(failure);
        changed_.notify_all();
    }

    // Consumer side: false once every piece is taken; rethrows the producer's failure then.
    bool Pop(std::string& piece) {
        std::unique_lock hold(mutex_);
        changed_.wait(hold, [this] { return closed_ || !pieces_.empty(); });
        if (!pieces_.empty()) {
            spare_.push_back(std::move(piece));
            piece = std::move(pieces_.front());
            pieces_.pop_front();
            changed_.notify_all();
            return true;
        }
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return false;
    }
    void Abandon() {
        const std::lock_guard hold(mutex_);
        abandoned_ = true;
        changed_.notify_all();
    }

private:
    // Called with the lock held; reuses the buffers of pieces already consumed.
    std::string TakeSpare() {
        if (spare_.empty()) {
            return {};
        }
        std::string buffer = std::move(spare_.back());
        spare_.pop_back();
        return buffer;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> pieces_;
    std::deque<std::string> spare_;
    bool closed_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void ReadAhead(const std::function<void(const PieceSink&)>& produce, const PieceSink& consume) {
    PieceQueue queue;
    std::jthread producer([&queue, &produce] {
        try {
            produce([&queue](std::string_view piece) { queue.Push(piece); });
            queue.Close(nullptr);
        } catch (const Abandoned&) {
            queue.Close(nullptr);
        } catch (...) {
            queue.Close(std::current_exception());
        }
    });
    try {
        std::string piece;
        while (queue.Pop(piece)) {
            consume(piece);
        }
    } catch (...) {
        queue.Abandon();
        throw;
    }
}

}  // namespace engine::xlsx

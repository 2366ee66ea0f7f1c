#include "engine/window/draw_scale.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

double DrawScale::Median() {
    // Kept between frames, so that working out the median every frame allocates nothing.
    lengths_.clear();
    for (const Interval& interval : intervals_) {
        lengths_.push_back(interval.length);
    }
    const auto middle = lengths_.begin() + static_cast<std::ptrdiff_t>(lengths_.size() / 2);
    std::nth_element(lengths_.begin(), middle, lengths_.end());
    return *middle;
}

void DrawScale::StartOver(double nowMs) {
    intervals_.clear();
    since_ = nowMs;
    slowSince_ = pacedSince_ = -1;
}

bool DrawScale::FrameStarted(double nowMs) {
    const double last = std::exchange(last_, nowMs);
    const double length = nowMs - last;
    if (last < 0 || length > kLongestIntervalMs || length < 0) {
        StartOver(nowMs);
        return false;
    }
    intervals_.push_back({nowMs, length});
    while (intervals_.front().end < nowMs - kMedianOverMs) {
        intervals_.pop_front();
    }
    if (nowMs - since_ < kMedianOverMs) {
        return false;
    }
    const double median = Median();
    const bool slow = median > kSlowMedianMs;
    const bool paced = median <= kPacedMedianMs;
    slowSince_ = slow ? (slowSince_ < 0 ? nowMs : slowSince_) : -1;
    pacedSince_ = paced ? (pacedSince_ < 0 ? nowMs : pacedSince_) : -1;
    const int lastStep = static_cast<int>(std::size(kSteps)) - 1;
    if (slow && nowMs - slowSince_ >= kSlowForMs && step_ < lastStep) {
        // A step up that is slow again makes the next try wait longer.
        if (trying_) {
            wait_ = std::min(wait_ * 2, kLongestWaitMs);
        }
        trying_ = false;
        ++step_;
        StartOver(nowMs);
        return true;
    }
    if (trying_ && nowMs - since_ >= 2 * (kMedianOverMs + kSlowForMs)) {
        trying_ = false;  // the step up held for twice what a step down takes
    }
    if (paced && nowMs - pacedSince_ >= wait_ && step_ > 0) {
        --step_;
        trying_ = true;
        StartOver(nowMs);
        return true;
    }
    return false;
}

}  // namespace engine

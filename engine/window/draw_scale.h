#pragma once

#include <deque>
#include <vector>

namespace engine {

// The share of the display's full pixel density the page's canvas is drawn at, lowered only while
// frames truly run long: when the median interval between frames (over the last half second) has been
// above 20 ms for two seconds, the scale goes one step down (1, 0.75, 0.5); when at a lower step the
// median has kept to the display's pace (at most 18 ms) for a while, it tries the step above again. A
// try that is slow again doubles the wait before the next (from 4 s, at most 64 s), so that a page that
// cannot hold the full density does not swing between the two. A level's start, a few long frames,
// moves nothing.
class DrawScale {
public:
    static constexpr double kSlowMedianMs = 20.0;
    static constexpr double kPacedMedianMs = 18.0;
    static constexpr double kMedianOverMs = 500.0;
    static constexpr double kSlowForMs = 2000.0;
    static constexpr double kFirstWaitMs = 4000.0;
    static constexpr double kLongestWaitMs = 64000.0;
    // Longer gaps are a hidden page or a stopped debugger, not a slow frame.
    static constexpr double kLongestIntervalMs = 250.0;
    static constexpr double kSteps[] = {1.0, 0.75, 0.5};

    // The start of a frame, in milliseconds on a steady clock; true when the scale changed.
    bool FrameStarted(double nowMs);
    double Scale() const { return kSteps[step_]; }

private:
    struct Interval {
        double end;
        double length;
    };
    double Median();
    void StartOver(double nowMs);

    std::deque<Interval> intervals_;
    std::vector<double> lengths_;  // Median's room to sort in
    double last_ = -1;
    double since_ = 0;        // when the intervals kept began: the first frame or the last change
    double slowSince_ = -1;   // since when the median has been slow; -1: it is not
    double pacedSince_ = -1;  // since when it has kept to the display's pace
    int step_ = 0;
    double wait_ = kFirstWaitMs;
    bool trying_ = false;  // the last change was a step up, not yet held for a window
};

}  // namespace engine

/*
 * Keeps a queue of capture requests and a count of live writers, both shared by the whole program
 * without a lock, so calls belong on one thread.
 */
#include "engine/render/screen_capture.h"

#include <utility>

namespace engine {

std::vector<ScreenCapture::Request>& ScreenCapture::Pending() {
    static std::vector<Request> pending;
    return pending;
}

int& ScreenCapture::Writers() {
    static int writers = 0;
    return writers;
}

ScreenCapture::Writer::Writer() {
    ++Writers();
}

ScreenCapture::Writer::~Writer() {
    // With the last writer gone nobody would take them.
    if (--Writers() == 0) {
        // The dropped requests go without a call to their `done`.
        Pending().clear();
    }
}

bool ScreenCapture::CaptureToPng(std::filesystem::path file, Done done) {
    return CaptureToPng([file = std::move(file)] { return file; }, std::move(done));
}

bool ScreenCapture::CaptureToPng(Place place, Done done) {
    if (!CanCapture()) {
        return false;
    }
    Pending().push_back({std::move(place), std::move(done)});
    return true;
}

bool ScreenCapture::CanCapture() {
    return Writers() > 0;
}

std::vector<ScreenCapture::Request> ScreenCapture::TakePending() {
    // Empties the queue before the caller handles the batch, so a capture requested from a `done`
    // waits for the next take.
    return std::exchange(Pending(), {});
}

bool ScreenCapture::HasPending() {
    return !Pending().empty();
}

}  // namespace engine

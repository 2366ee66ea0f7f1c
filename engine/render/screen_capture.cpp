#include "engine/render/screen_capture.h"

#include <utility>

namespace engine {

std::vector<ScreenCapture::Request>& ScreenCapture::Pending() {
    static std::vector<Request> pending;
    return pending;
}

void ScreenCapture::CaptureToPng(std::filesystem::path file, Done done) {
    Pending().push_back({std::move(file), std::move(done)});
}

std::vector<ScreenCapture::Request> ScreenCapture::TakePending() {
    return std::exchange(Pending(), {});
}

bool ScreenCapture::HasPending() {
    return !Pending().empty();
}

}  // namespace engine

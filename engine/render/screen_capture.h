#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Captures of the screen asked for during a frame, written as PNG by the renderer once it has drawn
// that frame. Without a renderer (headless runs with no pictures) requests wait and nothing is written.
class ScreenCapture {
public:
    // Told whether the file was written, and why not.
    using Done = std::function<void(bool written, const std::string& error)>;

    struct Request {
        std::filesystem::path file;
        Done done;
    };

    static void CaptureToPng(std::filesystem::path file, Done done = {});
    // Hands the waiting requests to the renderer, oldest first.
    static std::vector<Request> TakePending();
    static bool HasPending();

private:
    static std::vector<Request>& Pending();
};

}  // namespace engine

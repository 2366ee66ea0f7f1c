#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Captures of the screen asked for during a frame, written as PNG by the renderer once it has drawn a
// frame. Asked for while nothing draws (a headless run without pictures), a capture is refused rather
// than left waiting for ever.
class ScreenCapture {
public:
    // Told whether the file was written, and why not.
    using Done = std::function<void(bool written, const std::string& error)>;
    // Where the picture goes, asked only when it is taken, so a name can count the pictures before it.
    using Place = std::function<std::filesystem::path()>;

    struct Request {
        Place place;
        Done done;
    };

    // Held by what draws frames and writes the waiting captures (the renderer), for as long as it does.
    class Writer {
    public:
        Writer();
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
    };

    // Queues a capture of the next drawn frame and returns true; false, queuing nothing and telling
    // `done` nothing, while no Writer is alive.
    static bool CaptureToPng(std::filesystem::path file, Done done = {});
    static bool CaptureToPng(Place place, Done done = {});
    static bool CanCapture();
    // Hands the waiting requests to the renderer, oldest first.
    static std::vector<Request> TakePending();
    static bool HasPending();

private:
    static std::vector<Request>& Pending();
    static int& Writers();
};

}  // namespace engine

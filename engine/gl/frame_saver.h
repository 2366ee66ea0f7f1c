#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Renderer;

// Saves a renderer's frames as PNG files (light compression) on a thread of its own, so that the game
// goes on while a picture is compressed. The frame is read back at once into the saver's one pixel
// buffer; a Save while the previous frame is still being written waits for it. So memory stays at one
// frame however long the run, and a game that captures faster than frames compress runs at the pace of
// the compression.
//
// Failures are reported with LogError on the calling thread, by the next Save or Flush.
class FrameSaver {
public:
    FrameSaver();
    // Writes what was handed over first.
    ~FrameSaver();
    FrameSaver(const FrameSaver&) = delete;
    FrameSaver& operator=(const FrameSaver&) = delete;

    // The renderer's last frame, to `file`. Without a frame, nothing is saved.
    void Save(const Renderer& renderer, std::filesystem::path file);
    // Waits until every frame handed over is written.
    void Flush();
    // The frames that could not be written, of those reported so far.
    int Failures() const { return reported_; }

private:
    void WriteFrames();
    void ReportFailures(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    // The frame handed over; the writer alone touches these while `pending_`.
    std::filesystem::path file_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rows_;  // bottom to top
    bool pending_ = false;
    bool stopping_ = false;
    std::vector<std::string> failures_;
    int reported_ = 0;    // by the calling thread
    std::thread writer_;  // last: starts once the rest is set up
};

}  // namespace engine

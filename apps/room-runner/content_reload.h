#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/folder_watch.h"
#include "engine/render/gui.h"
#include "engine/scene/ref.h"

namespace engine {
class App;
}

namespace room_runner {

// Says over the game which content file no longer loads, while the last good content plays on.
class ContentProblemLabel final : public engine::GuiBehaviour {
public:
    std::string text;  // empty: nothing to say

    void DrawGui(engine::Gui& gui) override;
};

// --watch: keeps the running game on the latest good content of the assets folder. When files under it
// change, each is loaded afresh; if they and the content the game needs all load, the catalog forgets what
// it had loaded and the level on show is built again from the new files ("content reloaded: <file>").
// A file that does not load is named in the log and on the screen, and the game keeps what it had.
class ContentReload {
public:
    explicit ContentReload(engine::App& app);
    ContentReload(const ContentReload&) = delete;
    ContentReload& operator=(const ContentReload&) = delete;

    // Looks at the folder when a quarter of a second of real time has passed since the last look, so a
    // headless run at thousands of frames a second reads it no more often than a window does.
    void Poll();

private:
    void Apply(const std::vector<engine::FolderWatch::Change>& changes);
    void Show(std::string problem);

    engine::App& app_;
    engine::FolderWatch watch_;
    std::chrono::steady_clock::time_point lastLook_;
    engine::Ref<ContentProblemLabel> label_;
};

}  // namespace room_runner

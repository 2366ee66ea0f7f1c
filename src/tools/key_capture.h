#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace VellFramework {

// Where a key-press screen capture goes: a folder per screen size, a fresh file name in it, and how many
// captures of that size the folder will hold with this one.
struct ScreenCapturePlan {
    std::filesystem::path folder;
    std::string fileName;  // size + "_" + GUID + ".png"
    int sizeCount = 0;
};

// Creates the folder for the current screen size if needed. The folder is
// <product>_Screenshot/<width>x<height> beside the data folder when that folder is an asset folder named
// "Assets" (the authoring layout), else inside the data folder.
ScreenCapturePlan PlanScreenCapture();

// Asks for a capture, planned when the renderer takes it; once the file is written, logs the line made
// from the plan. A capture that fails is reported by the renderer and logs nothing here; while nothing
// is drawn the capture is refused with a warning.
void CaptureScreen(std::function<std::string(const ScreenCapturePlan&)> logLine);

// A random GUID in its 36-character form (8-4-4-4-12 lower-case hex digits, version 4).
std::string NewGuid();

}  // namespace VellFramework

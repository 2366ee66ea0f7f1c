#include "src/tools/key_capture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <system_error>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/screen_capture.h"

namespace VellFramework {
namespace {

int CountFiles(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code failed;
    for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        if (it->is_regular_file(failed)) {
            ++count;
        }
    }
    return count;
}

}  // namespace

ScreenCapturePlan PlanScreenCapture() {
    const engine::Platform* platform = engine::Platform::Current();
    const int width = platform ? platform->ScreenWidth() : 0;
    const int height = platform ? platform->ScreenHeight() : 0;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::filesystem::path data = platform ? platform->DataFolder() : std::filesystem::path{};
    if (!data.has_filename()) {
        data = data.parent_path();  // a trailing separator
    }
    const std::string product(platform ? platform->ProductName() : engine::Platform::kProductName);

    // In the authoring layout the data folder is the project's asset folder and captures go beside it;
    // elsewhere they get a folder of their own inside the data folder, apart from the player's files.
    const std::filesystem::path base = data.filename() == "Assets" ? data.parent_path() : data;
    ScreenCapturePlan plan;
    plan.folder = base / (product + "_Screenshot") / size;
    std::error_code failed;
    std::filesystem::create_directories(plan.folder, failed);
    plan.sizeCount = CountFiles(plan.folder) + 1;
    plan.fileName = size + "_" + NewGuid() + ".png";
    return plan;
}

void CaptureScreen(std::function<std::string(const ScreenCapturePlan&)> logLine) {
    // Planned when the picture is taken, not when it is asked for: a frame may be drawn only later, and
    // the count then includes every picture taken before this one.
    auto plan = std::make_shared<ScreenCapturePlan>();
    const bool asked = engine::ScreenCapture::CaptureToPng(
        [plan] {
            *plan = PlanScreenCapture();
            return plan->folder / plan->fileName;
        },
        [plan, logLine = std::move(logLine)](bool written, const std::string&) {
            if (written) {
                engine::Log(logLine(*plan));
            }
        });
    if (!asked) {
        engine::LogWarning(
            "Screenshot not taken: nothing is drawn in this run (headless runs draw only "
            "with --capture-dir)");
    }
}

std::string NewGuid() {
    // Not the game's seeded generator: names must differ between runs, and the game's sequence must not
    // shift because a capture was taken.
    static std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t bits = generator();
        for (std::size_t k = 0; k < 8; ++k) {
            bytes[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
        }
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace VellFramework

/*
 * Polls the P key each update and, on the frame it goes down, requests a capture whose log line
 * gives file name, folder and count for that size.
 */
#include "src/tools/screen_shot.h"

#include <string>

#include "engine/input/input.h"
#include "src/tools/key_capture.h"

void ScreenShot::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !input->GetKeyDown(engine::Key::P)) {
        return;
    }
    VellFramework::CaptureScreen([](const VellFramework::ScreenCapturePlan& plan) {
        return "***截图成功:" + plan.fileName + "  |***存放路径" + plan.folder.string() + "  |***该尺寸数量" +
               std::to_string(plan.sizeCount);
    });
}

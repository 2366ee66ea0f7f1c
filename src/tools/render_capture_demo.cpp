/*
 * Polls the Space key once per update and requests a capture on the frame it goes down, so holding
 * it takes one picture.
 */
#include "src/tools/render_capture_demo.h"

#include "engine/input/input.h"
#include "src/tools/key_capture.h"

void RenderCaptureDemo::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !input->GetKeyDown(engine::Key::Space)) {
        return;
    }
    VellFramework::CaptureScreen(
        [](const VellFramework::ScreenCapturePlan& plan) { return "***Screenshot" + plan.fileName + "***"; });
}

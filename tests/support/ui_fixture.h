/*
 * Lets UI tests build canvases and rectangles in code and tap them on a screen of fixed size. A
 * tap becomes scripted input for the next two frames, which the event system handles before each
 * Update, so components see its effect in the same frame.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/input/scripted_input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "tests/support/app_fixture.h"

namespace ui_test {

// The defaults describe a 100 x 100 rectangle centred on its parent, so a test only sets what it
// cares about.
struct RectSpec {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 anchoredPosition{0, 0};
    engine::Vector2 sizeDelta{100, 100};
};

// A 1080 x 1920 screen, an event system run before Update, and helpers to build UI objects and tap.
class UiFixture : public test_support::AppFixture {
protected:
    explicit UiFixture(test_support::Content content = test_support::Content::Shipped) : AppFixture(content) {
        engine::RegisterUiComponents();
        App().GetPlatform().SetScreenSize(1080, 1920);
        // The hook captures the fixture, which is fine because TearDown destroys the app while
        // `events` still exists.
        App().AddHook(engine::FrameStage::BeforeUpdate, [this] { events.Process(); });
    }

    engine::SceneObject& AddRect(const std::string& name, engine::Transform* parent,
                                 const RectSpec& spec = {}) {
        // Laid out while detached, so the object enters the scene with its final rectangle.
        // Without a parent it becomes a root.
        auto made = engine::SceneObject::CreateDetached(name, std::make_unique<engine::RectTransform>());
        auto& rectangle = static_cast<engine::RectTransform&>(made->GetTransform());
        rectangle.SetAnchorMin(spec.anchorMin);
        rectangle.SetAnchorMax(spec.anchorMax);
        rectangle.SetPivot(spec.pivot);
        rectangle.SetSizeDelta(spec.sizeDelta);
        rectangle.SetAnchoredPosition(spec.anchoredPosition);
        return parent ? parent->Attach(std::move(made)) : Scene().AddRoot(std::move(made));
    }

    engine::Canvas& AddCanvas(const std::string& name, int sortingOrder = 0) {
        auto& canvas = AddRect(name, nullptr).AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    static engine::RectTransform& RectOf(engine::SceneObject& object) {
        // The cast is unchecked: the object must have been made with a RectTransform, as AddRect
        // does.
        return static_cast<engine::RectTransform&>(object.GetTransform());
    }

    // Presses at `down` in the next frame and releases at `up` in the frame after, then runs both.
    void Tap(engine::Vector2 down, engine::Vector2 up) {
        auto script = std::make_unique<engine::ScriptedInput>();
        const int next = Clock().FrameCount() + 1;
        script->Add(next, engine::InputEvent::PointerDown(0, down));
        // The release carries no position, so the pointer has to be moved to `up` first.
        script->Add(next + 1, engine::InputEvent::PointerMove(up));
        script->Add(next + 1, engine::InputEvent::PointerUp(0));
        App().SetInputSource(std::move(script));
        StepFrames(2);
    }
    void Tap(engine::Vector2 at) { Tap(at, at); }

    engine::EventSystem events;
};

}  // namespace ui_test

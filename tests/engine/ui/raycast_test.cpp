/*
 * Checks which UI objects lie under a screen point and which button a press and release there will
 * click. The Raycast fixture builds images on canvases and turns the event system's hits into
 * names, in hit order. Buttons extends it with one ready canvas and with buttons that count their
 * clicks, and its tests send taps through the same hit testing. Points are given as offsets from
 * the middle of the screen, with y pointing up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::Vector2;
using ui_test::RectSpec;

constexpr Vector2 kCentre{540, 960};
const RectSpec kFullScreen{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}};

class Raycast : public ui_test::UiFixture {
protected:
    engine::SceneObject& AddImage(const std::string& name, engine::Transform& parent,
                                  const RectSpec& spec = {}) {
        engine::SceneObject& object = AddRect(name, &parent, spec);
        object.AddComponent<engine::Image>();
        return object;
    }

    std::vector<std::string> HitNames(Vector2 at) {
        std::vector<std::string> names;
        for (const engine::RaycastResult& hit : events.RaycastAll(at)) {
            names.push_back(hit.gameObject->Name());
        }
        return names;
    }
};

using Names = std::vector<std::string>;

// The canvas with order 5 wins although it was made first. Between canvases of equal order the
// later one lies on top, and within a canvas children cover their parents and later siblings cover
// earlier ones. At 80 to the right the default-sized Top and Child are missed, while Front still
// reaches 100 from the centre.
TEST_F(Raycast, ListsHitsTopmostFirst) {
    engine::Canvas& high = AddCanvas("High", 5);
    AddImage("Top", high.GetTransform());
    engine::Canvas& low = AddCanvas("Low");
    AddImage("Back", low.GetTransform(), kFullScreen);
    engine::SceneObject& front = AddImage("Front", low.GetTransform(), {.sizeDelta = {200, 200}});
    AddImage("Child", front.GetTransform());
    engine::Canvas& later = AddCanvas("Later");
    AddImage("Cover", later.GetTransform(), {.sizeDelta = {400, 400}});
    StepFrames(1);

    EXPECT_EQ(HitNames(kCentre), (Names{"Top", "Cover", "Child", "Front", "Back"}));
    EXPECT_EQ(HitNames(kCentre + Vector2{80, 0}), (Names{"Cover", "Front", "Back"}));
    EXPECT_EQ(HitNames({10, 10}), (Names{"Back"}));
}

// Four ways to drop out of the hits: not being a raycast target, an inactive object, a disabled
// image and an inactive canvas. All of them cover the centre, and the closed canvas would
// otherwise come first with its order of 9.
TEST_F(Raycast, SkipsNonTargetsAndInactiveObjects) {
    engine::Canvas& canvas = AddCanvas("Canvas");
    AddImage("Back", canvas.GetTransform(), kFullScreen);
    engine::SceneObject& glass = AddImage("Glass", canvas.GetTransform());
    glass.GetComponent<engine::Image>()->raycastTarget = false;
    AddImage("Hidden", canvas.GetTransform()).SetActive(false);
    AddImage("Off", canvas.GetTransform()).GetComponent<engine::Image>()->SetEnabled(false);
    engine::Canvas& closed = AddCanvas("Closed", 9);
    AddImage("Unseen", closed.GetTransform());
    closed.Object().SetActive(false);
    StepFrames(1);

    EXPECT_EQ(HitNames(kCentre), (Names{"Back"}));
}

class Buttons : public Raycast {
protected:
    // Needs a canvas in the scene, which SetUp provides. The listener keeps a reference to the
    // counter, so the counter must outlive any tap on the button.
    engine::Button& AddButton(const std::string& name, const RectSpec& spec, int& clicks) {
        engine::Canvas* canvas = Scene().FindComponent<engine::Canvas>();
        engine::Button& button = AddImage(name, canvas->GetTransform(), spec).AddComponent<engine::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    void SetUp() override {
        AddCanvas("Canvas");
        StepFrames(1);
    }
};

// A click needs press and release on the same button. Other covers 250 to 350 above the centre, so
// an offset of 300 lands on it and one of 500 on neither button.
TEST_F(Buttons, ClickOnlyOnReleaseOverThePressedButton) {
    int clicks = 0;
    int otherClicks = 0;
    engine::Button& button = AddButton("Play", {.sizeDelta = {200, 100}}, clicks);
    AddButton("Other", {.anchoredPosition = {0, 300}, .sizeDelta = {200, 100}}, otherClicks);

    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    Tap(kCentre, kCentre + Vector2{0, 500});  // dragged off
    Tap(kCentre + Vector2{0, 500}, kCentre);  // pressed elsewhere
    Tap(kCentre, kCentre + Vector2{0, 300});  // released over another button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);

    button.interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    button.SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

// The label is the topmost hit but has no button of its own, so the click has to travel up to its
// parent. Removing a listener twice reports false the second time.
TEST_F(Buttons, ClickOnAChildReachesTheButtonAndListenersCanBeRemoved) {
    int clicks = 0;
    engine::Button& button = AddButton("Play", {.sizeDelta = {200, 100}}, clicks);
    AddImage("Label", button.GetTransform(), {.sizeDelta = {50, 50}});
    int second = 0;
    const auto id = button.onClick.AddListener([&second] { ++second; });

    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(button.onClick.RemoveListener(id));
    EXPECT_FALSE(button.onClick.RemoveListener(id));
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(second, 1);
}

// The canvas plane lies 10 in front of the camera at z = -10, hence z = 0. The camera's x and y
// must not shift the taps: the button still covers 0 to 200 across and -50 to 50 up from the
// screen's centre, so (190, 40) hits while (-10, 0) and (100, 60) miss.
TEST_F(Buttons, CameraCanvasMapsScreenPointsThroughItsCamera) {
    engine::SceneObject& eye = Scene().CreateObject("Eye");
    eye.GetTransform().SetPosition({3, 1, -10});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    engine::Canvas* canvas = Scene().FindComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = &camera;
    canvas->planeDistance = 10;
    int clicks = 0;
    engine::Button& button =
        AddButton("Play", {.anchoredPosition = {100, 0}, .sizeDelta = {200, 100}}, clicks);
    StepFrames(1);

    EXPECT_NEAR(button.GetTransform().Position().z, 0, 1e-3f);
    Tap(kCentre + Vector2{190, 40});
    EXPECT_EQ(clicks, 1);
    Tap(kCentre + Vector2{-10, 0});
    Tap(kCentre + Vector2{100, 60});
    EXPECT_EQ(clicks, 1);
}

// An iris: a ring whose hole lets the pointer through.
class Ring final : public engine::Image {
public:
    float thickness = 100;
    int segments = 30;

    // Adds an inner and an outer vertex per segment, so even indices lie on the hole's edge and
    // odd ones on the rim. Two triangles join each pair to the next, and the modulo closes the
    // ring: with 60 vertices the last pair, 58 and 59, connects to 0 and 1.
    void BuildMesh(engine::UiMesh& mesh) override {
        const engine::Rect area = Rectangle()->GetRect();
        const float outer = area.width * 0.5f;
        for (int i = 0; i < segments; ++i) {
            const float angle = engine::kPi * 2 * static_cast<float>(i) / static_cast<float>(segments);
            const Vector2 direction{std::cos(angle), std::sin(angle)};
            mesh.AddVertex(
                {{direction.x * (outer - thickness), direction.y * (outer - thickness), 0}, color, {}});
            mesh.AddVertex({{direction.x * outer, direction.y * outer, 0}, color, {}});
        }
        const int n = segments * 2;
        for (int v = 0; v < n; v += 2) {
            mesh.AddTriangle(v + 1, v, (v + 3) % n);
            mesh.AddTriangle(v, (v + 2) % n, (v + 3) % n);
        }
    }

    // Accepts points whose distance from the local origin lies within the band BuildMesh draws, so
    // the pivot must be central for both to agree with the rectangle. A point that can't be mapped
    // onto the rectangle counts as a miss.
    bool IsRaycastLocationValid(Vector2 screenPoint, const engine::Camera* eventCamera) const override {
        Vector2 local;
        if (!engine::ScreenPointToLocalPointInRectangle(*Rectangle(), screenPoint, eventCamera, local)) {
            return false;
        }
        const float outer = Rectangle()->GetRect().width * 0.5f;
        const float distance = local.Magnitude();
        return distance <= outer && distance >= outer - thickness;
    }
};

// At 800 wide the ring spans radii 300 to 400. The offset (390, 390) is inside the rectangle but
// about 552 from its centre, so that tap passes through too. On the band Behind is still listed,
// yet gets no click because the ring is above it.
TEST_F(Buttons, ClickPassesThroughTheHoleOfARing) {
    int clicks = 0;
    AddButton("Behind", kFullScreen, clicks);
    engine::Canvas* canvas = Scene().FindComponent<engine::Canvas>();
    Ring& ring = AddRect("HoleMask", &canvas->GetTransform(), {.sizeDelta = {800, 800}}).AddComponent<Ring>();

    EXPECT_EQ(ring.Mesh().VertexCount(), 60);
    EXPECT_EQ(ring.Mesh().TriangleCount(), 60);

    Tap(kCentre);  // in the hole
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(HitNames(kCentre), (Names{"Behind"}));
    Tap(kCentre + Vector2{350, 0});  // on the ring
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(HitNames(kCentre + Vector2{350, 0}), (Names{"HoleMask", "Behind"}));
    Tap(kCentre + Vector2{390, 390});  // in the rectangle's corner, outside the ring
    EXPECT_EQ(clicks, 2);
}

}  // namespace

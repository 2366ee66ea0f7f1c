/*
 * Checks the mapping between world points and screen pixels, the limits of the view, and which
 * camera counts as the main one. Screen points have x and y in pixels from the lower left corner
 * and z as the depth in front of the camera. Most expected values come from the half sizes of the
 * picture at depth 10, so they hold only for the default screen and field of view. Cameras made in
 * one test stay in its scene together, and each projection is asked of a particular camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "tests/support/app_fixture.h"
#include "tests/support/vector_near.h"

namespace {

using engine::Camera;
using engine::Vector2;
using engine::Vector3;

// On the default 1080 x 1920 screen with a 60-degree view, the edges of the picture at depth 10 are
// these far from its centre.
const float kHalfHeightAt10 = 10.0f * std::tan(30.0f * engine::kDegToRad);
const float kHalfWidthAt10 = kHalfHeightAt10 * 1080.0f / 1920.0f;

using test_support::ExpectNear;

class Cameras : public test_support::AppFixture {
protected:
    Camera& MakeCamera(const std::string& name, Vector3 position = {}, Vector3 eulerDegrees = {}) {
        engine::SceneObject& object = Scene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(eulerDegrees);
        return object.AddComponent<Camera>();
    }
};

TEST_F(Cameras, WorldPointsLandOnTheScreenWherePlacedAroundTheView) {
    struct Case {
        const char* what;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        Vector3 world;
        Vector3 screen;
    };
    // At depth 20 the picture is twice as large as at depth 10, so the same sideways step covers
    // half as many pixels: 540 + 270 = 810 across and 960 + 480 = 1440 up.
    const Case cases[] = {
        {"straight ahead", {}, {}, {0, 0, 10}, {540, 960, 10}},
        {"right edge", {}, {}, {kHalfWidthAt10, 0, 10}, {1080, 960, 10}},
        {"half way left", {}, {}, {-kHalfWidthAt10 / 2, 0, 10}, {270, 960, 10}},
        {"top edge", {}, {}, {0, kHalfHeightAt10, 10}, {540, 1920, 10}},
        {"half way down", {}, {}, {0, -kHalfHeightAt10 / 2, 10}, {540, 480, 10}},
        {"upper right, deeper", {}, {}, {kHalfWidthAt10, kHalfHeightAt10, 20}, {810, 1440, 20}},
        // Turned to look along +x, its right is -z.
        {"turned right, ahead", {0, 5, -10}, {0, 90, 0}, {10, 5, -10}, {540, 960, 10}},
        {"turned right, to its right",
         {0, 5, -10},
         {0, 90, 0},
         {10, 5, -10 - kHalfWidthAt10},
         {1080, 960, 10}},
        // Looking straight down, the top of the picture is +z.
        {"looking down, ahead", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {540, 960, 10}},
        {"looking down, up the picture", {0, 10, 0}, {90, 0, 0}, {0, 0, kHalfHeightAt10}, {540, 1920, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Camera& camera = MakeCamera(c.what, c.cameraPosition, c.cameraEuler);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 0.05f);
    }
}

TEST_F(Cameras, OrthographicViewSpansTwiceItsSizeWhateverTheDepth) {
    Camera& camera = MakeCamera("Flat");
    camera.orthographic = true;
    camera.orthographicSize = 5;
    // The size is half the picture's height, so y = 5 is the top edge. Half the width is 5 * 1080
    // / 1920 = 2.8125, and the corner below stays at pixel (0, 0) even at depth 300.
    ExpectNear(camera.WorldToScreenPoint({0, 5, 3}), {540, 1920, 3}, 0.05f);
    ExpectNear(camera.WorldToScreenPoint({-5 * 1080.0f / 1920.0f, -5, 300}), {0, 0, 300}, 0.05f);
}

TEST_F(Cameras, ScreenPointsComeBackFromTheWorld) {
    for (const bool orthographic : {false, true}) {
        // All three angles are non-zero and the position is off the origin, so a wrong rotation
        // order or a missed translation in either direction would spoil the round trip.
        Camera& camera = MakeCamera("Tilted", {3, 7, -12}, {25, -40, 10});
        camera.orthographic = orthographic;
        for (const Vector2 pixel :
             {Vector2{0, 0}, Vector2{1080, 1920}, Vector2{200, 1500}, Vector2{540, 960}}) {
            for (const float depth : {0.3f, 7.0f, 900.0f}) {
                SCOPED_TRACE((orthographic ? "orthographic " : "perspective ") + std::to_string(pixel.x) +
                             "," + std::to_string(pixel.y) + " at " + std::to_string(depth));
                const Vector3 world = camera.ScreenToWorldPoint(Vector3::FromXY(pixel, depth));
                // Depth is compared along with the pixel, so the world point must lie at the
                // requested distance and not merely somewhere on the right line of sight.
                ExpectNear(camera.WorldToScreenPoint(world), Vector3::FromXY(pixel, depth), 0.05f);
            }
        }
    }
}

TEST_F(Cameras, RaysStartOnTheNearPlaneAndStayOnTheirPixel) {
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = MakeCamera("Eye", {1, 2, 3}, {10, 30, 0});
        camera.orthographic = orthographic;
        const engine::Ray ray = camera.ScreenPointToRay({810, 480});
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // The origin's depth equals the near plane distance, so a ray does not start at the
        // camera's own position, even in perspective.
        ExpectNear(camera.WorldToScreenPoint(ray.origin), {810, 480, camera.nearClipPlane}, 0.05f);
        // Only x and y are compared. In perspective this ray leans away from the view axis, so 50
        // units along it add less than 50 to the depth.
        const Vector3 along = camera.WorldToScreenPoint(ray.GetPoint(50));
        EXPECT_NEAR(along.x, 810, 0.05f);
        EXPECT_NEAR(along.y, 480, 0.05f);
    }
    const Camera& ahead = MakeCamera("Ahead");
    ExpectNear(ahead.ScreenPointToRay({540, 960}).direction, Vector3::Forward(), 1e-6f);
}

TEST_F(Cameras, ViewEndsAtTheClipPlanesAndTheEdges) {
    Camera& camera = MakeCamera("Eye");
    camera.farClipPlane = 150;  // as the finish sequence sets it
    struct Case {
        Vector3 world;
        bool seen;
    };
    // A point exactly on the far plane still counts as seen. The point at depth 0.1 is in front of
    // the camera but closer than the near plane, and the last two fall 10 percent outside the side
    // edge and 10 percent inside the bottom edge.
    const Case cases[] = {
        {{0, 0, 100}, true},
        {{0, 0, 150}, true},
        {{0, 0, 160}, false},
        {{0, 0, 0.1f}, false},
        {{0, 0, -5}, false},
        {{kHalfWidthAt10 * 1.1f, 0, 10}, false},
        {{0, -kHalfHeightAt10 * 0.9f, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world.x) + "," + std::to_string(c.world.y) + "," +
                     std::to_string(c.world.z));
        EXPECT_EQ(camera.IsInView(c.world), c.seen);
    }
}

TEST_F(Cameras, DrawnAreaComesFromTheTargetTextureOrTheViewport) {
    Camera& icon = MakeCamera("Icon");
    icon.targetTexture = engine::RenderTexture::Create("Icon", 256, 256);
    EXPECT_FLOAT_EQ(icon.Aspect(), 1.0f);
    // The vertical field of view is kept when the shape changes, so the same height at depth 10
    // still meets the top edge, now at pixel 256.
    ExpectNear(icon.WorldToScreenPoint({0, 10 * std::tan(30.0f * engine::kDegToRad), 10}), {128, 256, 10},
               0.01f);

    Camera& rightHalf = MakeCamera("RightHalf");
    // The viewport is in fractions of the screen: it starts at pixel 540 and is 540 wide. Screen
    // points include that start, which puts the centre at 540 + 270 = 810.
    rightHalf.viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(rightHalf.Aspect(), 540.0f / 1920.0f);
    ExpectNear(rightHalf.WorldToScreenPoint({0, 0, 10}), {810, 960, 10}, 0.01f);

    App().GetPlatform().SetScreenSize(750, 1334);
    ExpectNear(MakeCamera("Small").WorldToScreenPoint({0, 0, 10}), {375, 667, 10}, 0.01f);
}

// The order that counts is when cameras were enabled, not when they were created, so switching one
// off and on moves it to the back. Deactivating the object takes its camera out as well.
TEST_F(Cameras, MainIsTheEarliestEnabledMarkedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& plain = MakeCamera("Plain");
    EXPECT_EQ(Camera::Main(), nullptr);  // not marked main

    Camera& first = MakeCamera("First");
    first.isMain = true;
    Camera& second = MakeCamera("Second");
    second.isMain = true;
    EXPECT_EQ(Camera::Main(), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second);  // enabled again, it now comes after

    second.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);

    engine::Destroy(first.Object());
    EXPECT_EQ(Camera::Main(), &first);  // destruction waits for the end of the frame
    StepFrames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Setting the mark is enough, with no need to enable the camera again. By now the first camera
    // is gone and the second sits on an inactive object.
    plain.isMain = true;
    EXPECT_EQ(Camera::Main(), &plain);
}

}  // namespace

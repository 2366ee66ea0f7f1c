#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "src/gameplay/door_face_clearance.h"
#include "src/gameplay/follow.h"
#include "src/gameplay/label_fade_in.h"
#include "tests/gameplay/door_fixture.h"

namespace {

using engine::Vector3;

// A door whose face is laid out as the shipped one (a picture 1.7 wide at 2.45 up, the price at 1.1),
// and what hovers round the runner as the levels have it: a pet low on the left, a balloon high on
// the right, and an emotion bubble over the head.
class DoorFaces : public gameplay_test::DoorFixture {
protected:
    void SetUp() override {
        DoorFixture::SetUp();
        WriteContent("templates/FacedDoor.json", R"({ "name": "FacedDoor",
            "components": [ { "type": "BuyDoor", "ui": { "ref": "Picture" }, "priceText": { "ref": "Price" } } ],
            "children": [
              { "name": "Picture", "transform": { "localPosition": [0, 2.45, -0.08] },
                "components": [ { "type": "SpriteRenderer", "size": [1.7, 1.7] } ] },
              { "name": "Price", "transform": { "localPosition": [0, 1.1, -0.1] },
                "components": [ { "type": "TextMesh", "characterSize": 0.5 } ] } ] })");
        player = &SpawnPlayer();
        pet = &Hoverer("Pet", {-0.8f, 1.6f, 0.3f}, 0.45f);
        balloon = &Hoverer("Balloon", {0.64f, 2.9f, -0.25f}, 0.55f);
        engine::SceneObject& bubble = Scene().CreateObject("Happy", &player->GetTransform());
        bubble.GetTransform().SetLocalPosition({0.5f, 2.5f, 0});
        auto& effect = bubble.AddComponent<engine::ParticleEffect>();
        effect.burstCount = 1;
        effect.emissionRate = 0;
        effect.startLifetime = effect.duration = 100;
        effect.startSpeed = 0;
        effect.startSize = effect.endSize = 1.1f;
        engine::SceneObject& doors = Scene().CreateObject("Doors", &level->GetTransform());
        door = &Instantiate("FacedDoor").GetComponent<BuyDoor>()->Object();
        door->GetTransform().SetParent(&doors.GetTransform());
        door->GetComponent<BuyDoor>()->Init("Sofa", 200, "Green");
        clearance = &doors.AddComponent<DoorFaceClearance>();
        StepFrames(2);
    }

    engine::SceneObject& Hoverer(const std::string& name, const Vector3& at, float size) {
        engine::SceneObject& made = Scene().CreateObject(name, &level->GetTransform());
        made.AddComponent<Follow>();  // nothing to follow: it stays where it is put
        auto& ball = Scene().CreateObject("Ball", &made.GetTransform()).AddComponent<engine::MeshRenderer>();
        ball.mesh = engine::PrimitiveMesh::Sphere;
        ball.GetTransform().SetLocalScale({size, size, size});
        offsets.push_back(at);
        hoverers.push_back(&made);
        return made;
    }

    // Puts the runner at `x` and what hovers round it alongside, as following it leaves them.
    void PlaceRunner(float x) {
        player->GetTransform().SetPosition({x, 0, 0});
        for (std::size_t i = 0; i < hoverers.size(); ++i) {
            hoverers[i]->GetTransform().SetPosition(offsets[i] + Vector3(x, 0, 0));
        }
    }

    std::vector<engine::SceneObject*> AllHoverers() {
        std::vector<engine::SceneObject*> all = hoverers;
        all.push_back(player->GetTransform().Find("Happy") ? &player->GetTransform().Find("Happy")->Object()
                                                           : nullptr);
        return all;
    }

    PlayerController* player = nullptr;
    engine::SceneObject* pet = nullptr;
    engine::SceneObject* balloon = nullptr;
    engine::SceneObject* door = nullptr;
    DoorFaceClearance* clearance = nullptr;
    std::vector<engine::SceneObject*> hoverers;
    std::vector<Vector3> offsets;
};

// Whatever lane the runner takes and however near the door is, nothing hovering round the runner is
// drawn solid over the door's picture or price; what is clear of them stays solid.
TEST_F(DoorFaces, NothingHoveringRoundTheRunnerIsDrawnSolidOverADoorsFace) {
    int covering = 0;
    for (const float z : {2.0f, 3.0f, 5.0f, 8.0f, 12.0f, 20.0f}) {
        for (const float x : {-2.0f, -0.6f, 0.0f, 0.6f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << "door " << z << " ahead, runner at " << x);
            door->GetTransform().SetPosition({0, 0, z});
            PlaceRunner(x);
            StepSeconds(0.3f);
            const std::vector<engine::Rect> faces = clearance->DoorFaces();
            ASSERT_EQ(faces.size(), 1u);
            for (engine::SceneObject* hoverer : AllHoverers()) {
                ASSERT_TRUE(hoverer);
                const engine::Rect drawn = DoorFaceClearance::ScreenBounds(*hoverer);
                ASSERT_GT(drawn.width, 0) << hoverer->Name();
                const bool over = drawn.Overlaps(faces.front());
                covering += over;
                EXPECT_FLOAT_EQ(DoorFaceClearance::OpacityOf(*hoverer), over ? clearance->clearAlpha : 1.0f)
                    << hoverer->Name();
            }
        }
    }
    EXPECT_GT(covering, 5) << "the cases must put something in the way";

    door->SetActive(false);  // passed: everything comes back
    StepSeconds(0.3f);
    for (engine::SceneObject* hoverer : AllHoverers()) {
        EXPECT_FLOAT_EQ(DoorFaceClearance::OpacityOf(*hoverer), 1.0f) << hoverer->Name();
    }
}

TEST(LabelFade, LabelsFarAheadAreHiddenNearOnesWholeAndTheOnesBetweenFade) {
    LabelFadeIn fade;
    fade.near = 10;
    fade.far = 18;
    const struct {
        float z;
        float opacity;
    } cases[] = {{-1, 1}, {0, 1}, {10, 1}, {14, 0.5f}, {18, 0}, {40, 0}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(fade.OpacityAt(c.z), c.opacity) << c.z;
    }
}

}  // namespace

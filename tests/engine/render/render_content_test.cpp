/*
 * Writes small JSON files into a scratch content folder, loads them through the asset catalog and
 * checks the render components and assets that come out. A template goes through two steps,
 * loading and then instantiating, and a bad field must leave one error in the log and no new
 * objects in the scene. Render textures and the scene's sky are also checked directly through
 * their own functions. Files have to be written before the load that needs them, and component
 * types registered before a template names them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_texture.h"
#include "engine/render/sky_material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Material;
using engine::Template;

class RenderContent : public test_support::AppFixture {
protected:
    // A fixture is constructed for each test, so registration runs again for every test in the
    // same process and has to tolerate the repeats.
    RenderContent() : AppFixture(test_support::Content::Scratch) { engine::RegisterRenderComponents(); }

    // The key is the file name under templates/ without its extension. The result can be null, so
    // callers check it before use.
    std::shared_ptr<Template> LoadTemplate(const std::string& key) {
        return App().GetAssets().Load<Template>(key);
    }
};

// Several values differ from the defaults, such as a field of view of 75 instead of 60 and a
// smoothing of 8 instead of 50, so a field that was silently skipped would show up in the checks.
constexpr const char* kMoneyProp = R"({
  "name": "Money20",
  "components": [
    { "type": "MeshRenderer", "mesh": "Cylinder", "material": { "asset": "Red" }, "color": [1, 1, 1, 0.5] } ],
  "children": [
    { "name": "Label", "components": [
        { "type": "TextMesh", "text": "+$20", "characterSize": 0.2, "fontSize": 20, "anchor": "LowerCenter",
          "alignment": "Left", "color": "#00FF00" } ] },
    { "name": "Picture", "components": [
        { "type": "SpriteRenderer", "enabled": false, "size": [2, 1], "flipX": true } ] },
    { "name": "Eye", "transform": { "localPosition": [0, 10, -10] }, "components": [
        { "type": "Camera", "isMain": true, "fieldOfView": 75, "farClipPlane": 150, "clearFlags": "SolidColor",
          "clearColor": "#336699", "targetTexture": { "asset": "Icon" } },
        { "type": "CameraFollow", "target": { "ref": "Label" }, "smoothing": 8 } ] } ]
})";

TEST_F(RenderContent, TemplatesCarryRenderersLabelsAndCameras) {
    WriteContent("materials/Red.json", R"({"color": "#FF0000FF"})");
    WriteContent("renderTextures/Icon.json", R"({"width": 256, "height": 128})");
    WriteContent("templates/Money20.json", kMoneyProp);
    const auto source = LoadTemplate("Money20");
    ASSERT_TRUE(source);
    engine::SceneObject* prop = engine::Instantiate(*source);
    ASSERT_NE(prop, nullptr);

    const auto& mesh = *prop->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(mesh.mesh, engine::PrimitiveMesh::Cylinder);
    EXPECT_EQ(mesh.material, App().GetAssets().Load<Material>("Red"));  // the catalog's own, shared
    // The material's colour is multiplied by the renderer's own, channel by channel: (1, 0, 0, 1)
    // times (1, 1, 1, 0.5) gives half-transparent red.
    EXPECT_EQ(mesh.EffectiveColor(), (engine::Color{1, 0, 0, 0.5f}));

    const auto& label = *prop->GetComponentInChildren<engine::TextMesh>();
    EXPECT_EQ(label.text, "+$20");
    EXPECT_EQ(label.color, engine::Color::Green());
    // Character size and font size both count: 0.2 * 20 / 10 = 0.4.
    EXPECT_FLOAT_EQ(label.LineHeight(), 0.4f);
    EXPECT_EQ(label.anchor, engine::TextAnchor::LowerCenter);
    EXPECT_EQ(label.alignment, engine::TextAlignment::Left);

    // The search through the children also finds a disabled component, which this picture is.
    const auto& picture = *prop->GetComponentInChildren<engine::SpriteRenderer>();
    EXPECT_FALSE(picture.IsEnabled());
    EXPECT_TRUE(picture.flipX);
    EXPECT_EQ(picture.Size(), (engine::Vector2{2, 1}));

    // The copy's camera is found as the main one straight away, with no frame stepped after
    // instantiating.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(&camera->Object(), &prop->GetTransform().Find("Eye")->Object());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 150);
    EXPECT_EQ(camera->clearFlags, engine::CameraClear::SolidColor);
    EXPECT_EQ(camera->clearColor, engine::Color::FromHex("336699"));
    EXPECT_EQ(camera->targetTexture, App().GetAssets().Load<engine::RenderTexture>("Icon"));
    // The drawn area comes from the 256 by 128 texture, not from the screen.
    EXPECT_EQ(camera->PixelRect(), (engine::Rect{0, 0, 256, 128}));

    const auto& follow = *camera->Object().GetComponent<engine::CameraFollow>();
    // The reference by name resolves to the label inside this copy, so the camera follows its own
    // prop.
    EXPECT_EQ(follow.target.Get(), &label.GetTransform());
    EXPECT_FLOAT_EQ(follow.smoothing, 8);

    // The same table writes the values back out, as a state dump does.
    const engine::ComponentType* type = engine::ComponentRegistry::Global().TypeOf(mesh);
    ASSERT_NE(type, nullptr);
    // Enumerations are written as their names and assets as an object holding the key, the same
    // forms that the template uses to read them.
    EXPECT_EQ(type->FindField("mesh")->write(mesh), "Cylinder");
    EXPECT_EQ(type->FindField("material")->write(mesh), (nlohmann::json{{"asset", "Red"}}));
}

TEST_F(RenderContent, BadRenderFieldsStopTheCopyWithAnError) {
    struct Case {
        const char* what;
        const char* component;
        const char* error;
    };
    const Case cases[] = {
        {"unknown shape", R"({"type": "MeshRenderer", "mesh": "Donut"})",
         "/components/0/mesh: expected one of"},
        {"missing material", R"({"type": "MeshRenderer", "material": {"asset": "Nowhere"}})",
         "asset \"Nowhere\" (materials) not found"},
        {"bad anchor", R"({"type": "TextMesh", "anchor": "Middle"})",
         "/components/0/anchor: expected one of"},
        {"unknown field", R"({"type": "Camera", "fov": 60})",
         "/components/0/fov: Camera has no field \"fov\""},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new key for each case keeps it from picking up an asset already loaded for an earlier
        // one.
        const std::string key = "Bad" + std::to_string(made++);
        WriteContent("templates/" + key + ".json", std::string(R"({"components": [)") + c.component + "]}");
        // Capturing starts before the load, because the error may be reported either there or
        // while instantiating.
        const engine::LogCapture log;
        const auto source = LoadTemplate(key);
        // Counted before instantiating, so a partly built copy left in the scene would raise the
        // number.
        const int objectsBefore = Scene().ObjectCount();
        EXPECT_FALSE(source && engine::Instantiate(*source));
        EXPECT_EQ(Scene().ObjectCount(), objectsBefore);
        // Exactly one line means the failure is reported once, without follow-up errors. It is an
        // ASSERT because the checks below index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(key + ".json"), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.error), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_F(RenderContent, RenderTextureFilesNeedTwoSensibleSides) {
    constexpr const char* kSides = "needs \"width\" and \"height\", whole numbers from 1 to 8192";
    struct Case {
        const char* json;
        const char* error;
    };
    // The sides fail by being too small, too large or absent. An extra field is refused even when
    // both sides are valid, and the last text is cut off, so it never parses as JSON.
    const Case cases[] = {
        {R"({"width": 0, "height": 256})", kSides},
        {R"({"width": 100000, "height": 256})", kSides},
        {R"({"width": 256})", kSides},
        {R"({"width": 256, "height": 256, "depth": 24})", "unknown field \"depth\""},
        {R"({"width": 256, )", "must hold a JSON object {\"width\": w, \"height\": h}"},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string key = "Bad" + std::to_string(made++);
        WriteContent("renderTextures/" + key + ".json", c.json);
        const engine::LogCapture log;
        EXPECT_EQ(App().GetAssets().Load<engine::RenderTexture>(key), nullptr);
        // The message starts with the full path of the file, so the faulty one can be found from
        // the log alone.
        EXPECT_TRUE(log.Contains(
            engine::LogLevel::Error,
            (App().GetAssets().Root() / "renderTextures" / (key + ".json")).string() + ": " + c.error))
            << (log.Lines().empty() ? "nothing logged" : log.Lines()[0].text);
    }
}

TEST_F(RenderContent, RenderTexturesTakeOnlyWholePictures) {
    const auto texture = engine::RenderTexture::Create("Shot", 2, 1);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->Pixels().empty());
    // A 2 by 1 picture at four bytes per pixel needs 2 * 1 * 4 = 8 bytes, so 7 are refused. Until
    // a full set is accepted, the pixels stay empty.
    EXPECT_FALSE(texture->SetPixels(std::vector<std::uint8_t>(7)));
    EXPECT_TRUE(texture->SetPixels(std::vector<std::uint8_t>(8, 255)));
    EXPECT_EQ(texture->Pixels().size(), 8u);
    EXPECT_EQ(engine::RenderTexture::Create("Empty", 0, 16), nullptr);
}

TEST_F(RenderContent, TheSceneHasOneSkyWhateverSetsIt) {
    WriteContent("materials/Room1.json", R"({"color": "#87CEEBFF"})");
    WriteContent("materials/Room2.json", R"({"color": "#FFA500FF"})");
    EXPECT_EQ(engine::SkyMaterial::Current(), nullptr);

    // With no sky in the scene, the first call creates an object to hold it. Later calls find that
    // one and only swap its material, which is why the same pointer comes back.
    engine::SkyMaterial* sky =
        engine::SkyMaterial::SetSceneMaterial(App().GetAssets().Load<Material>("Room1"));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->Object().Name(), "Sky");
    EXPECT_EQ(engine::SkyMaterial::SetSceneMaterial(App().GetAssets().Load<Material>("Room2")), sky);
    EXPECT_EQ(engine::SkyMaterial::Current()->material->name, "Room2");
    EXPECT_EQ(Scene().FindComponents<engine::SkyMaterial>().size(), 1u);

    engine::Destroy(sky->Object());  // e.g. the scene was cleared for a new level
    // The old sky is still there until the frame ends, so without this step the next call could
    // reuse an object about to go.
    StepFrames(1);
    // A null material is a valid setting: a sky component is still created, and it simply holds no
    // material.
    EXPECT_NE(engine::SkyMaterial::SetSceneMaterial(nullptr), nullptr);
    EXPECT_EQ(engine::SkyMaterial::Current()->material, nullptr);
}

}  // namespace

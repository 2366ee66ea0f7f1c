/*
 * Turns room templates into pictures by building a temporary studio in the app's scene, whose
 * camera draws into a render texture while the app runs frames. For the items, each piece of
 * furniture is moved out of a copy of the room into a frame of its own, centred and scaled to fit,
 * and a CameraRenderShot series takes them. For the preview, a copy is furnished by unlocking its
 * items and drawn whole. Both ways destroy what they built and run one more frame before
 * returning, so the next call does not start among the remains.
 */
#include "apps/item-pictures/picture_studio.h"

#include <algorithm>
#include <cmath>

#include "apps/item-pictures/mesh_bounds.h"
#include "engine/assets/material.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/templates/instantiate.h"
#include "engine/templates/template.h"
#include "src/level/furniture.h"
#include "src/tools/camera_render_shot.h"

namespace item_pictures {
namespace {

// Items are seen from the front, a little from the left and from above, as a shop shows them.
const engine::Vector3 kItemView = engine::Vector3{0.45f, -0.55f, 1.0f}.Normalized();
// The item camera is orthographic, so the distance does not change an item's size; it only has to
// keep the item between the clip planes.
constexpr float kItemCameraDistance = 20.0f;
// Half the picture's side, in the units items are scaled to; an item fills kFill of it.
constexpr float kItemViewHalfSide = 1.0f;
// Leaves a margin of 7 % of the picture's side at each edge of the item's longer extent.
constexpr float kFill = 0.86f;
// The room from the open front corner, above the floor, looking into the back left corner.
const engine::Vector3 kPreviewPosition{19.0f, 27.0f, -13.0f};
const engine::Vector3 kPreviewTarget{-1.5f, 1.0f, 14.0f};
constexpr float kPreviewFieldOfView = 47.0f;
// The pictures' sides in pixels: at least as large as a door (a picture) and the HUD's preview flying
// in (a preview) draw them on a 1125 x 2436 phone, about 380 and 630 pixels.
constexpr int kItemPictureSide = 512;
constexpr int kPreviewSide = 768;
// Frames a series may take: every object of a room at half a second each, with room to spare.
constexpr int kMaxSeriesFrames = 60 * 60 * 10;

// Matches at the start of the name only: "Wall2" is a wall, "BigWall" is not. It decides whether a
// key carries the room's name.
bool IsWall(const std::string& name) {
    return name.rfind("Wall", 0) == 0;
}

// The stable sort keeps items of equal price in the order they were found, so repeated runs treat
// them alike. Inactive items are included.
std::vector<Furniture*> ByPrice(engine::SceneObject& room) {
    std::vector<Furniture*> items = room.GetComponentsInChildren<Furniture>(true);
    std::stable_sort(items.begin(), items.end(),
                     [](const Furniture* a, const Furniture* b) { return a->price < b->price; });
    return items;
}

}  // namespace

// The room's colour comes from the material of the same name, or is light grey when there is none.
// Mixing moves it towards white: grey 0.9 at 0.6 becomes 0.96. Alpha is set to 1 so that the
// background is opaque.
engine::Color PictureStudio::Background(const std::string& roomName, float towardsWhite) {
    const std::shared_ptr<engine::Material> sky = app_.GetAssets().Load<engine::Material>(roomName);
    const engine::Color colour = sky ? sky->color : engine::Color{0.9f, 0.9f, 0.9f, 1.0f};
    engine::Color background = engine::Color::Lerp(colour, engine::Color::White(), towardsWhite);
    background.a = 1.0f;
    return background;
}

// The light is a child of the studio object, so destroying the studio removes it too.
void PictureStudio::AddLight(engine::SceneObject& parent) {
    engine::SceneObject& sun = app_.GetScene().CreateObject("Sun", &parent.GetTransform());
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(50.0f, 35.0f, 0.0f));
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.intensity = 0.75f;
    light.ambientColor = {0.5f, 0.5f, 0.5f, 1.0f};
}

std::vector<Picture> PictureStudio::ShootItems(const std::string& roomName) {
    const std::shared_ptr<engine::Template> room = app_.GetAssets().Load<engine::Template>(roomName);
    if (!room) {
        engine::LogError("No room template " + roomName);
        return {};
    }
    engine::Scene& scene = app_.GetScene();
    engine::SceneObject* copy = engine::Instantiate(*room, scene, nullptr, true, nullptr);
    if (!copy) {
        return {};
    }

    engine::SceneObject& studio = scene.CreateObject("Studio");
    CameraRenderShot& shot = studio.AddComponent<CameraRenderShot>();
    engine::SceneObject& shown = scene.CreateObject("ActiveGos", &studio.GetTransform());
    // The picture's horizontal and vertical axes in world space. Dot products with them tell how
    // far a corner lies from the middle as the camera sees it.
    const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::Up(), kItemView).Normalized();
    const engine::Vector3 up = engine::Vector3::Cross(kItemView, right);
    for (Furniture* item : ByPrice(*copy)) {
        engine::Transform& placement = item->GetTransform();
        engine::SceneObject& frame = scene.CreateObject(item->Object().Name(), &shown.GetTransform());
        // Moving the item under its frame takes it out of the room's copy, so it survives the
        // copy's destruction below. Its local scale is kept; position and rotation are reset by
        // the next lines.
        placement.SetParent(&frame.GetTransform(), false);
        placement.SetLocalPosition({});
        placement.SetLocalRotation(engine::Quaternion::Identity());
        // Measured while the frame is still unscaled at the origin, so these world positions can
        // serve as local ones when the item is shifted.
        const std::vector<engine::Vector3> corners = ShapeCorners(item->Object());
        const engine::Vector3 centre = CentreOf(corners);
        // The lower bound keeps an item without shapes from dividing by zero below.
        float half = 0.01f;
        for (const engine::Vector3& corner : corners) {
            // The larger of the two extents counts, so the item fits the square both ways.
            half = std::max({half, std::fabs(engine::Vector3::Dot(corner - centre, right)),
                             std::fabs(engine::Vector3::Dot(corner - centre, up))});
        }
        // Shifting the item inside the frame, and scaling the frame, makes it grow about its own
        // middle, which stays where the camera looks. With half at 2.15 the scale is 0.86 / 2.15 =
        // 0.4.
        placement.SetLocalPosition(centre * -1.0f);
        const float scale = kFill * kItemViewHalfSide / half;
        frame.GetTransform().SetLocalScale({scale, scale, scale});
        // Hidden from the start, so that no item stands in another's picture.
        frame.SetActive(false);
    }
    engine::Destroy(*copy);

    engine::SceneObject& eye = scene.CreateObject("Eye", &studio.GetTransform());
    // Standing back against the view direction makes the camera look along kItemView, the
    // direction the items were measured for.
    eye.GetTransform().SetPosition(kItemView * -kItemCameraDistance);
    eye.GetTransform().LookAt({0, 0, 0});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kItemViewHalfSide;
    camera.nearClipPlane = 1.0f;
    // With the near plane at 1 and this one at 40, an item at distance 20 has 19 units of depth
    // free before it and 20 behind.
    camera.farClipPlane = 2.0f * kItemCameraDistance;
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.clearColor = Background(roomName, 0.6f);
    AddLight(studio);

    shot.shotSide = kItemPictureSide;
    shot.renderTexture = engine::RenderTexture::Create(roomName + "Shot", kItemPictureSide, kItemPictureSide);
    camera.targetTexture = shot.renderTexture;
    shot._camera = &camera;
    shot.path = "RenderShot/" + roomName;
    app_.RunFrames(1);
    shot.StartShot();
    // Frames have to run for the series to advance. The limit keeps one that never finishes from
    // hanging the tool; the sprites present by then are still collected.
    for (int frame = 0; frame < kMaxSeriesFrames && shot.Shooting(); ++frame) {
        app_.RunFrames(1);
    }

    std::vector<Picture> pictures;
    for (std::size_t i = 1; i < shot.objects.size(); ++i) {
        const engine::Transform* object = shot.objects[i].Get();
        // The parent test keeps the items' frames and leaves out other objects of the series. An
        // entry without a sprite gives no picture.
        if (object && object->Parent() == &shown.GetTransform() && shot.sprites[i]) {
            const std::string& name = object->Object().Name();
            pictures.push_back({IsWall(name) ? name : roomName + "/" + name, shot.sprites[i]});
        }
    }
    engine::Destroy(studio);
    app_.RunFrames(1);
    return pictures;
}

std::optional<Picture> PictureStudio::ShootPreview(const std::string& roomName) {
    const std::shared_ptr<engine::Template> room = app_.GetAssets().Load<engine::Template>(roomName);
    if (!room) {
        engine::LogError("No room template " + roomName);
        return std::nullopt;
    }
    engine::Scene& scene = app_.GetScene();
    engine::SceneObject* copy = engine::Instantiate(*room, scene, nullptr, true, nullptr);
    if (!copy) {
        return std::nullopt;
    }
    // Owning every item, cheapest first, clears the placeholders and one of each pair of rivals, as play
    // would.
    for (Furniture* item : ByPrice(*copy)) {
        // Unlocking one item may have marked a later one in this list for destruction; such an
        // item must not be unlocked any more.
        if (!item->Object().IsDestroyPending()) {
            item->Unlock();
        }
    }

    engine::SceneObject& studio = scene.CreateObject("PreviewStudio");
    engine::SceneObject& eye = scene.CreateObject("Eye", &studio.GetTransform());
    eye.GetTransform().SetPosition(kPreviewPosition);
    eye.GetTransform().LookAt(kPreviewTarget);
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = kPreviewFieldOfView;
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.clearColor = Background(roomName, 0.0f);
    camera.targetTexture = engine::RenderTexture::Create(roomName + "Preview", kPreviewSide, kPreviewSide);
    AddLight(studio);
    app_.RunFrames(2);

    const engine::RenderTexture& picture = *camera.targetTexture;
    std::optional<Picture> preview;
    // Without pixels the preview stays empty, which the caller counts as a failure of the room.
    if (!picture.Pixels().empty()) {
        preview =
            Picture{roomName + "_Preview", engine::Sprite::FromPixels(roomName + "_Preview", picture.Width(),
                                                                      picture.Height(), picture.Pixels())};
    }
    // The texture is reached through the studio's camera, so the sprite has to be made before
    // this.
    engine::Destroy(studio);
    engine::Destroy(*copy);
    app_.RunFrames(1);
    return preview;
}

}  // namespace item_pictures

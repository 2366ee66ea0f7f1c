#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "src/gameplay/prop_base.h"

class RoomController;

// A door across the track that sells one furniture item of the room; the price shows green while
// the money counter covers it and red while not. A door the runner reaches without the money for it
// says so once: its price shakes, with a short sound.
class BuyDoor final : public PropBase {
public:
    static constexpr std::string_view kGreen = "Green";
    static constexpr std::string_view kYellow = "Yellow";

    std::string name;
    int price = 0;
    engine::Ref<RoomController> roomController;
    engine::Ref<engine::SpriteRenderer> ui;
    engine::Ref<engine::TextMesh> priceText;
    engine::Ref<engine::SceneObject> yellowDoor;
    engine::Ref<engine::SceneObject> greenDoor;
    bool wall = false;  // carried by the template only

    // The key of the picture a door shows for an item of the room: the walls' are shared by all rooms.
    static std::string PictureOf(const std::string& roomName, const std::string& itemName);
    // `color` is "Green" or "Yellow" (anything else counts as yellow).
    void Init(const std::string& itemName, int itemPrice, std::string_view color);
    // Buys when the counter covers the price; the very first purchase is staged from a showcase view.
    void Execute(PlayerController& playerController) override;
    // Charges nothing when the room refuses the unlock.
    void Buy(PlayerController& playerController);
    // How far ahead of the runner (in world z) a door it cannot pay for says so.
    static constexpr float kRefuseAheadZ = 4.5f;
    // The door has said that the runner cannot pay for it.
    bool Refused() const { return _refused; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool OnCoinNumberChanged(std::int32_t oldValue, std::int32_t newValue);
    void ColorPrice(std::int32_t money);
    void StageFirstPurchase(PlayerController& playerController);
    void Refuse();

    bool _listening = false;
    bool _refused = false;
};

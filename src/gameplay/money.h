#pragma once

#include <string_view>
#include <utility>

#include "engine/render/text_mesh.h"
#include "engine/scene/ref.h"
#include "engine/templates/enum_names.h"
#include "src/gameplay/prop_base.h"

// Tells the two looks of money prop apart in the templates; both behave alike.
enum class MoneyType { Single = 0, Pile = 1 };

namespace engine {
template <>
struct EnumNames<MoneyType> {
    static constexpr std::pair<MoneyType, std::string_view> values[] = {{MoneyType::Single, "Single"},
                                                                        {MoneyType::Pile, "Pile"}};
};
}  // namespace engine

// Money on the track: raises the money counter once when the character runs into it.
class Money final : public PropBase {
public:
    engine::Ref<engine::TextMesh> moneyNumberText;  // may be absent
    int moneyNumber = 0;
    MoneyType moneyType = MoneyType::Single;

    void Execute(PlayerController& playerController) override;

protected:
    void Awake() override;
};

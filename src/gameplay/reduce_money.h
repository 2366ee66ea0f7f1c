#pragma once

#include "engine/render/text_mesh.h"
#include "engine/scene/ref.h"
#include "src/gameplay/prop_base.h"

// A gate that takes money, never below zero.
class ReduceMoney final : public PropBase {
public:
    engine::Ref<engine::TextMesh> moneyNumberText;  // may be absent
    int moneyNumber = 0;

    void Execute(PlayerController& playerController) override;

protected:
    void Awake() override;
};

#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"

// Shows a pooled money text beside the character for half a second, drifting by `rise` (negative:
// sinking) and read along the main camera's view. Texts still floating push a new one up a line each,
// so that two amounts in quick succession stay apart.
void ShowFloatingMoneyText(engine::Transform& character, const engine::Vector3& offset, float rise,
                           const std::string& text, const engine::Color& color);

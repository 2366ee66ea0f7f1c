#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"

// Shows a pooled money text beside the character for half a second, drifting by `rise` (negative:
// sinking) and read along the main camera's view. Each text takes the lowest line on its side of the
// character (the side of `offset`) that no text floating there holds, so that amounts in quick
// succession stay apart and a text on the other side does not raise it.
void ShowFloatingMoneyText(engine::Transform& character, const engine::Vector3& offset, float rise,
                           const std::string& text, const engine::Color& color);

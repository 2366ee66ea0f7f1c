#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

// The place of `object` among `siblings` (end() if it is not there), searched from both ends at once:
// objects mostly leave from the end they joined at (the newest first) or in order from the front (a
// teardown), and both take few steps.
inline std::vector<std::unique_ptr<SceneObject>>::iterator FindSibling(
    std::vector<std::unique_ptr<SceneObject>>& siblings, const SceneObject& object) {
    std::size_t front = 0;
    std::size_t back = siblings.size();
    while (front < back) {
        if (siblings[front].get() == &object) {
            return siblings.begin() + static_cast<std::ptrdiff_t>(front);
        }
        --back;
        if (siblings[back].get() == &object) {
            return siblings.begin() + static_cast<std::ptrdiff_t>(back);
        }
        ++front;
    }
    return siblings.end();
}

}  // namespace engine

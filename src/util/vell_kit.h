#pragma once

#include <utility>
#include <vector>

#include "engine/math/random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_system.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class VellKit {
public:
    VellKit() = delete;

    // Every interface element under the screen point, topmost first, from the current event system
    // (none installed: no hits). True when there is at least one.
    static bool IsPointerOverUIObject(engine::Vector2 screenPosition,
                                      std::vector<engine::RaycastResult>& pointOverUI);

    // Where a world point appears on the canvas, in canvas units from its centre. Defaults: the main
    // camera (none: world x and y are pixels) and the rectangle of the interface object "[UI]".
    static engine::Vector2 WorldToGUIPosition(engine::Vector3 position,
                                              const engine::Camera* mainCamera = nullptr,
                                              const engine::RectTransform* canvasRectTransform = nullptr);
    // A screen point in canvas units from the canvas centre: the screen centre is (0, 0), the right edge
    // half the canvas width. Without a canvas rectangle there are no canvas units, and the point is (0, 0).
    static engine::Vector2 ScreenToGUIPosition(engine::Vector2 screenPoint,
                                               const engine::RectTransform* canvasRectTransform = nullptr);

    // Reorders `original` in place and returns it: each position i swaps with a random position drawn
    // over the whole list (not only i and later), so the orders are not all equally likely.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& original) {
        const int count = static_cast<int>(original.size());
        for (int i = 0; i < count; ++i) {
            const int j = engine::Random::Shared().Range(0, count);
            if (j != i) {
                using std::swap;
                swap(original[i], original[j]);
            }
        }
        return original;
    }
};

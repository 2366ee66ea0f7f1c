#pragma once

#include <array>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The transform of an interface element: a rectangle laid out in its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; the anchored position is the offset of the pivot
// from the anchor reference point (the point between the anchors weighted by the pivot); the size is the
// span between the anchors plus the size delta. The layout is pushed down on change: every setter places
// this rectangle (and, when its own rectangle changes, every rectangle below it keeps its anchored
// position), and a rectangle placed under a new parent is laid out again from its anchored position,
// unless it was moved in the same step (as reparenting that keeps the world placement does). Moving the
// transform directly (local or world position) moves the anchored position with it.
//
// A parent that is not a rectangle counts as an empty rectangle at its origin.
class RectTransform final : public Transform, private TransformWatcher {
public:
    RectTransform();
    ~RectTransform() override;

    bool IsUiRectangle() const override { return true; }

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);

    // The rectangle in local space: its origin is the pivot.
    Rect GetRect() const;
    // Bottom left, top left, top right, bottom right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Sets the size along one axis without moving the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

private:
    void OnTransformChanged(Transform& transform) override;

    // The parent's rectangle in the parent's local space.
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Picks up a move made through the transform since the last placement.
    void SyncAnchoredPosition() const;
    // Puts the local position where the anchored position says.
    void Place();
    // Runs `change` on this rectangle while every rectangle of the subtree keeps its anchored position.
    template <class Change>
    void ChangeKeepingLayout(Change change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    mutable Vector2 placedLocal_;  // the local x, y of the last placement
    const Transform* layoutParent_ = nullptr;
};

}  // namespace engine

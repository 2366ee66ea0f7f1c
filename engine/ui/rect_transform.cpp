/*
 * Keeps a rectangle's local position and its anchored position in step, in both directions. Place
 * computes the local position from the anchored one and records it in placedLocal_ with the parent
 * in layoutParent_. A local position that later differs from that record means the transform was
 * moved directly, and the anchored position is then derived from it. Setters that change the
 * rectangle itself sync the whole subtree first and place it again afterwards.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Parents come before their children in `out`. The walk stops at a child that is not a rectangle:
// anything below it is laid out against an empty rectangle, so changes up here don't affect it.
void CollectRectangles(RectTransform& rectangle, std::vector<RectTransform*>& out) {
    out.push_back(&rectangle);
    for (int i = 0; i < rectangle.ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rectangle.GetChild(i))) {
            CollectRectangles(*child, out);
        }
    }
}

Vector2 XY(const Vector3& v) {
    return {v.x, v.y};
}

}  // namespace

// Watching itself is how the rectangle hears of its own changes, such as a new parent.
RectTransform::RectTransform() {
    AddWatcher(*this);
}

RectTransform::~RectTransform() {
    RemoveWatcher(*this);
}

template <class Change>
void RectTransform::ChangeKeepingLayout(Change change) {
    std::vector<RectTransform*> subtree;
    CollectRectangles(*this, subtree);
    // Direct moves must be picked up before the change, while AnchorReference still gives the
    // point they were made against.
    for (const RectTransform* rectangle : subtree) {
        rectangle->SyncAnchoredPosition();
    }
    change();
    for (RectTransform* rectangle : subtree) {
        rectangle->Place();  // parents first, so each child sees its parent's new rectangle
    }
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    ChangeKeepingLayout([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    ChangeKeepingLayout([&] { anchorMax_ = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot) {
    ChangeKeepingLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 size) {
    ChangeKeepingLayout([&] { sizeDelta_ = size; });
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncAnchoredPosition();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // No sync is needed, as the old value is overwritten, and children stay as they are because
    // GetRect doesn't depend on position.
    anchoredPosition_ = position;
    Place();
}

Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    return parent ? parent->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const Vector2 low = parent.Position() + Vector2::Scale(parent.Size(), anchorMin_);
    const Vector2 high = parent.Position() + Vector2::Scale(parent.Size(), anchorMax_);
    return low + Vector2::Scale(high - low, pivot_);
}

Rect RectTransform::GetRect() const {
    const Rect parent = ParentRect();
    // With parent width 200, anchors 0.25 and 0.75 and a size delta of 20, the width is 200 * 0.5
    // + 20 = 120; pivot 0.5 puts it from -60 to 60.
    const Vector2 size = Vector2::Scale(parent.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    const Vector2 origin = -Vector2::Scale(size, pivot_);
    return {origin.x, origin.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    return {TransformPoint({r.XMin(), r.YMin(), 0}), TransformPoint({r.XMin(), r.YMax(), 0}),
            TransformPoint({r.XMax(), r.YMax(), 0}), TransformPoint({r.XMax(), r.YMin(), 0})};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    Vector2 delta = sizeDelta_;
    // Solves GetRect's size formula for the delta: size 150 in a parent 200 wide with anchors 0.25
    // and 0.75 needs 150 - 100 = 50.
    delta[i] = size - ParentRect().Size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SyncAnchoredPosition() const {
    if (layoutParent_ == Parent() && XY(LocalPosition()) != placedLocal_) {
        anchoredPosition_ = XY(LocalPosition()) - AnchorReference();
        placedLocal_ = XY(LocalPosition());
    }
}

void RectTransform::Place() {
    const Vector2 local = AnchorReference() + anchoredPosition_;
    // Recorded before SetLocalPosition, so that if the move triggers OnTransformChanged, it finds
    // the parent up to date and returns at once.
    placedLocal_ = local;
    layoutParent_ = Parent();
    SetLocalPosition({local.x, local.y, LocalPosition().z});
}

void RectTransform::OnTransformChanged(Transform& /*transform*/) {
    // A move under the same parent is left for SyncAnchoredPosition to pick up when next needed.
    if (layoutParent_ == Parent()) {
        return;
    }
    std::vector<RectTransform*> subtree;
    CollectRectangles(*this, subtree);
    auto placed = subtree.begin();
    if (XY(LocalPosition()) != placedLocal_) {
        // Moved on purpose with the new parent (e.g. keeping its world placement): stay there.
        layoutParent_ = Parent();
        placedLocal_ = XY(LocalPosition());
        anchoredPosition_ = placedLocal_ - AnchorReference();
        // Skips this rectangle only; those below are still placed, because the new parent can
        // change this one's size.
        ++placed;
    }
    for (; placed != subtree.end(); ++placed) {
        (*placed)->Place();
    }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

enum class Space { Self, World };

class Transform;

// Hears when a transform's world placement may have changed (its own or an ancestor's), at most once
// between two readings of that placement.
class TransformWatcher {
public:
    virtual void OnTransformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

// Hears of every change to a transform's own placement against its parent (its local position, rotation
// or scale) and of every new parent, however often; not of its ancestors' moves.
class LocalPlacementWatcher {
public:
    virtual void OnLocalPlacementChanged(Transform& transform) = 0;

protected:
    ~LocalPlacementWatcher() = default;
};

// Placement of a scene object and its place in the hierarchy. A transform owns the objects of its
// children; the scene owns the roots.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // True for the rectangles of the interface, whose placement is laid out against their parent.
    virtual bool IsUiRectangle() const { return false; }

    // Placement relative to the parent.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // Placement in the world.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the hierarchy (exact while no rotated parent scales unevenly).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    const Matrix4x4& LocalToWorld() const;
    // Changes whenever the world placement may have changed (this transform's or an ancestor's), so
    // that systems can skip work for transforms that stayed put.
    std::uint64_t ChangeStamp() const { return changeStamp_; }
    // Watchers are told of the first change after each reading of the placement; a watcher that reads
    // the placement when told is therefore told of every later change. Watchers remove themselves
    // before they go.
    void AddWatcher(TransformWatcher& watcher) { watchers_.push_back(&watcher); }
    void RemoveWatcher(TransformWatcher& watcher) { std::erase(watchers_, &watcher); }
    // Local watchers remove themselves before they go, as watchers do.
    void AddLocalWatcher(LocalPlacementWatcher& watcher) { localWatchers_.push_back(&watcher); }
    void RemoveLocalWatcher(LocalPlacementWatcher& watcher) { std::erase(localWatchers_, &watcher); }
    // LocalToWorld worked out without being kept: a transform that nobody else reads stays marked as
    // changed, so that its next move does not walk its subtree again.
    Matrix4x4 PeekLocalToWorld() const;
    const Matrix4x4& WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const { return Rotation() * localDirection; }
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Moves this object under `parent` (null: to the scene's roots). With `keepWorldPlacement` the world
    // position, rotation and scale stay as they were; otherwise the local values stay. Refuses (logs an
    // error, returns false) a parent inside this object's own subtree or in another scene.
    bool SetParent(Transform* parent, bool keepWorldPlacement = true);
    // Hands a detached object (the root of its own tree) over as the last child; its lifecycle starts
    // now if this transform is in a scene. With `keepWorldPlacement` its placement counts as world values.
    SceneObject& Attach(std::unique_ptr<SceneObject> child, bool keepWorldPlacement = false);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Null when the index is out of range.
    Transform* GetChild(int index) const;
    // Follows child names separated by "/", e.g. "Body/Hand". Inactive children count. Null if absent.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& Root();
    // True for this transform itself and for any transform below `ancestor`.
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class SceneObject;
    friend class Scene;

    void MarkDirty();
    void TellLocalWatchers();
    // Takes ownership of `child` as the last child, without lifecycle work.
    void AdoptChild(std::unique_ptr<SceneObject> child);
    // Gives up ownership of `child`'s object.
    std::unique_ptr<SceneObject> ReleaseChild(const Transform& child);
    // The list this object sits in: the parent's children or the scene's roots (null when detached).
    std::vector<std::unique_ptr<SceneObject>>* Siblings() const;

    Transform* parent_ = nullptr;
    // Before the children, so that it outlives their destruction (their watchers let go as they go).
    std::vector<LocalPlacementWatcher*> localWatchers_;
    std::vector<std::unique_ptr<SceneObject>> children_;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};

    // World placement, recomputed on demand. A dirty transform has only dirty descendants.
    mutable Matrix4x4 localToWorld_;
    mutable Quaternion worldRotation_;
    mutable Matrix4x4 worldToLocal_;  // worked out when first asked for after each change
    mutable bool dirty_ = true;
    mutable bool inverseValid_ = false;
    std::vector<TransformWatcher*> watchers_;
    std::uint64_t changeStamp_ = NextChangeStamp();

    static std::uint64_t NextChangeStamp();
};

}  // namespace engine

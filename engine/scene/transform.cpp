/*
 * Stores an object's placement relative to its parent and derives the world placement on demand. A
 * local setter writes its value, calls MarkDirty to flag the subtree, then TellLocalWatchers; the
 * next reader goes through LocalToWorld, which refreshes the ancestors first and clears the flag.
 * World setters convert their value through the parent and end in the local setters. Moves in the
 * hierarchy pass the owning pointer along, so references to a moved object stay valid.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <limits>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sibling_search.h"

namespace engine {
namespace {

// A zero divisor gives 0 instead of infinity or NaN, so a parent flattened on one axis cannot put
// such values into a child's local scale.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

}  // namespace

Transform::Transform() : Component(DataOnly{}) {}

Transform::~Transform() = default;

// One counter serves all transforms, so stamps can be compared between them: the later change has
// the greater one. The first stamp is 1; 0 is not handed out.
std::uint64_t Transform::NextChangeStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Walks down and stops at branches already dirty, so two moves with no reading between them cost
// one walk, one new stamp and one round of calls.
void Transform::MarkDirty() {
    if (dirty_) {
        return;  // its descendants are dirty already, and their stamps are newer than any reading
    }
    // Set before the watchers are called: one that reads the placement then rebuilds it and clears
    // the flag, so the next move is reported too. With the flag set later, that watcher would get
    // the old cached matrix.
    dirty_ = true;
    changeStamp_ = NextChangeStamp();
    for (std::size_t i = 0; i < watchers_.size(); ++i) {
        watchers_[i]->OnTransformChanged(*this);
    }
    for (const auto& child : children_) {
        child->GetTransform().MarkDirty();
    }
}

// The setters call this after MarkDirty; the other way round, a watcher asking for the world
// placement could get the cached old one.
void Transform::TellLocalWatchers() {
    for (std::size_t i = 0; i < localWatchers_.size(); ++i) {
        localWatchers_[i]->OnLocalPlacementChanged(*this);
    }
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    MarkDirty();
    TellLocalWatchers();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalising a quaternion of length exactly 1 divides by 1: skipped, the result is the same.
    localRotation_ = Quaternion::Dot(rotation, rotation) == 1.0f ? rotation : rotation.Normalized();
    MarkDirty();
    TellLocalWatchers();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    MarkDirty();
    TellLocalWatchers();
}

const Matrix4x4& Transform::LocalToWorld() const {
    if (dirty_) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            // Refreshing the parent's matrix also refreshes its worldRotation_, which the next
            // line reads directly; swapped, the two lines could use a stale parent rotation.
            localToWorld_ = parent_->LocalToWorld() * local;
            worldRotation_ = parent_->worldRotation_ * localRotation_;
        } else {
            localToWorld_ = local;
            worldRotation_ = localRotation_;
        }
        // Cleared only once the ancestors are clean, which is what lets MarkDirty stop at a dirty
        // transform. The inverse is merely marked outdated; WorldToLocal works it out if asked.
        dirty_ = false;
        inverseValid_ = false;
    }
    return localToWorld_;
}

Matrix4x4 Transform::PeekLocalToWorld() const {
    if (!dirty_) {
        return localToWorld_;
    }
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->PeekLocalToWorld() * local : local;
}

const Matrix4x4& Transform::WorldToLocal() const {
    // Called for its effect: on a dirty transform it rebuilds localToWorld_ and drops
    // inverseValid_, so the test below knows whether the kept inverse still fits.
    LocalToWorld();
    if (!inverseValid_) {
        worldToLocal_ = localToWorld_.Inverse();
        inverseValid_ = true;
    }
    return worldToLocal_;
}

// The fourth column holds the translation. With local x 1 under an unturned parent at x 10 with
// scale 2, m(0, 3) is 10 + 2 * 1 = 12; SetPosition with x 12 goes back through the parent's
// inverse to local x 1.
Vector3 Transform::Position() const {
    const Matrix4x4& m = LocalToWorld();
    return {m(0, 3), m(1, 3), m(2, 3)};
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    if (!parent_) {
        SetLocalRotation(rotation);
        return;
    }
    // Under an unturned parent (the usual holder) the product is `rotation` itself, bit for bit.
    const Quaternion parentRotation = parent_->Rotation();
    // World rotation is parent times local, so the parent's inverse times the goal gives the local
    // one: a goal of 90 degrees about Y under a parent turned 90 about Y leaves no local turn.
    SetLocalRotation(parentRotation == Quaternion::Identity() ? rotation
                                                              : parentRotation.Inverse() * rotation);
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return LocalToWorld().MultiplyPoint3x4(localPoint);
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return WorldToLocal().MultiplyPoint3x4(worldPoint);
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return Rotation().Inverse() * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    return LocalToWorld().MultiplyVector(localVector);
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    return WorldToLocal().MultiplyVector(worldVector);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 forward = worldTarget - Position();
    if (forward.SqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(forward, worldUp));
    }
}

bool Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == parent_) {
        return true;
    }
    SceneObject& self = Object();
    // IsChildOf counts the transform itself, so the object is refused as its own parent too.
    // Either move would make a cycle of owners.
    if (parent && parent->IsChildOf(*this)) {
        LogError("Cannot move " + self.Path() + " under " + parent->Object().Path() + ": it is inside it");
        return false;
    }
    Scene* const targetScene = parent ? parent->Object().scene_ : self.scene_;
    if (self.scene_ && targetScene != self.scene_) {
        LogError("Cannot move " + self.Path() + " out of its scene");
        return false;
    }
    // A detached root is owned by whoever holds its unique_ptr, so there is no list here to take
    // it from.
    if (!parent_ && !self.scene_) {
        LogError("Cannot move detached root " + self.Path() + ": hand it over with Attach or AddRoot");
        return false;
    }

    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    std::unique_ptr<SceneObject> owned =
        parent_ ? parent_->ReleaseChild(*this) : self.scene_->ReleaseRoot(self);
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        targetScene->roots_.push_back(std::move(owned));
    }

    if (keepWorldPlacement) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
    if (targetScene && !self.scene_) {
        self.JoinScene(*targetScene);
    }
    if (!parent_) {
        TellLocalWatchers();  // AdoptChild told them of a new parent
    }
    self.RefreshActive();
    return true;
}

SceneObject& Transform::Attach(std::unique_ptr<SceneObject> child, bool keepWorldPlacement) {
    SceneObject& attached = *child;
    // A detached root has no parent, so its local values are its world values; SetPosition and
    // SetRotation convert these copies once the new parent is in place. The local scale stays as
    // it is.
    const Vector3 worldPosition = attached.GetTransform().localPosition_;
    const Quaternion worldRotation = attached.GetTransform().localRotation_;
    AdoptChild(std::move(child));
    if (keepWorldPlacement) {
        attached.GetTransform().SetPosition(worldPosition);
        attached.GetTransform().SetRotation(worldRotation);
    }
    if (Scene* scene = Object().scene_) {
        attached.JoinScene(*scene);
    }
    attached.RefreshActive();
    return attached;
}

// Sets parent_ before marking dirty, so a watcher that reads the placement in its callback gets it
// under the new parent.
void Transform::AdoptChild(std::unique_ptr<SceneObject> child) {
    Transform& childTransform = child->GetTransform();
    childTransform.parent_ = this;
    children_.push_back(std::move(child));
    childTransform.dirty_ = false;  // force the walk: its subtree may hold clean transforms
    childTransform.MarkDirty();
    childTransform.TellLocalWatchers();
}

std::unique_ptr<SceneObject> Transform::ReleaseChild(const Transform& child) {
    const auto it = FindSibling(children_, child.Object());
    // Moved out first, so that erase destroys an empty pointer and not the object. `child` must be
    // one of this transform's children, as the found place is used directly.
    std::unique_ptr<SceneObject> released = std::move(*it);
    children_.erase(it);
    released->GetTransform().parent_ = nullptr;
    return released;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return &children_[static_cast<std::size_t>(index)]->GetTransform();
}

// Takes one name per round: "Body/Hand" looks for "Body" here, then "Hand" below it. An empty path
// returns this transform. Among siblings of the same name the first is followed, even if only a
// later one has the rest of the path.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const auto& children = current->children_;
        const auto it = std::find_if(children.begin(), children.end(),
                                     [&](const auto& object) { return object->Name() == name; });
        if (it == children.end()) {
            return nullptr;
        }
        current = &(*it)->GetTransform();
    }
    return const_cast<Transform*>(current);
}

std::vector<std::unique_ptr<SceneObject>>* Transform::Siblings() const {
    SceneObject& self = Object();
    if (parent_) {
        return &parent_->children_;
    }
    return self.scene_ ? &self.scene_->roots_ : nullptr;
}

int Transform::SiblingIndex() const {
    const auto* siblings = Siblings();
    if (!siblings) {
        return 0;
    }
    const auto it = std::find_if(siblings->begin(), siblings->end(),
                                 [&](const auto& object) { return object.get() == &Object(); });
    return static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto* siblings = Siblings();
    if (!siblings) {
        return;
    }
    const auto it = std::find_if(siblings->begin(), siblings->end(),
                                 [&](const auto& object) { return object.get() == &Object(); });
    std::unique_ptr<SceneObject> moving = std::move(*it);
    siblings->erase(it);
    // Clamped after the erase, so the index is the final place: in A, B, C, moving A to 2 leaves
    // B, C, and inserting at 2 gives B, C, A. A negative index becomes 0 before the cast to
    // unsigned, and the largest int from SetAsLastSibling becomes the end.
    const std::size_t target = std::min(static_cast<std::size_t>(std::max(index, 0)), siblings->size());
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(target), std::move(moving));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Transform& Transform::Root() {
    Transform* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace engine

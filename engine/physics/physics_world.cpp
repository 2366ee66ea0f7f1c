/*
 * Moves the rigid bodies, finds and resolves contacts, reports the new ones and answers ray, sweep
 * and overlap queries. Each collider has a proxy in a numbered slot, filed in the world's grid or,
 * for a static collider below a frame, in that frame's own grid. A step advances the bodies,
 * places changed and moving colliders again, resolves contacts and only then calls the handlers.
 * Queries first refresh all proxies, so they see the transforms as they stand. moving_ holds the
 * slots that have a body and touching_ the pairs of the last step; both must stay sorted for
 * binary search.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/collider_frame.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_dispatch.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_queries.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Simulated bodies are left this deep inside what they rest on, so that a resting contact keeps
// overlapping from step to step instead of flickering between touching and not.
constexpr float kPenetrationSlop = 0.001f;

// The smaller number goes into the upper half, so the order of the arguments does not matter: (7,
// 3) and (3, 7) both give 3 << 32 | 7.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

bool InLayerMask(int layer, std::uint32_t mask) {
    // The range is tested first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. A layer outside 0 to 31 matches no mask.
    return layer >= 0 && layer < 32 && (mask >> layer & 1u) != 0;
}

// A kinematic body comes back as null, which Resolve treats like a static collider: it pushes
// others and is not pushed.
Rigidbody* Simulated(Rigidbody* body) {
    return body && !body->isKinematic ? body : nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld(float cellSize) : grid_(cellSize) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders, bodies and frames may outlive the world. Clearing their back pointers stops their
    // own destructors from calling Remove on it.
    for (Proxy& proxy : proxies_) {
        if (proxy.collider) {
            proxy.collider->world_ = nullptr;
            proxy.collider->slot_ = -1;
        }
    }
    for (Rigidbody* body : bodies_) {
        body->world_ = nullptr;
        body->index_ = -1;
    }
    for (const auto& [transform, frame] : frames_) {
        frame->component->world_ = nullptr;
    }
    if (current_ == this) {
        current_ = nullptr;
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_) {
        return;
    }
    int slot;
    if (freeSlots_.empty()) {
        slot = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    proxy = Proxy{};
    proxy.collider = &collider;
    // Slots are reused but serials are handed out anew, so a collider entering an old slot is not
    // mistaken for the one that touched something there in the last step.
    proxy.serial = nextSerial_++;
    collider.world_ = this;
    collider.slot_ = slot;
    collider.placement_ = &collider.GetTransform();
    collider.seenStamp_ = 0;
    // A collider may have left its former world while still queued. With the flag left set, the
    // Refresh below would return early and the slot would not be listed.
    collider.queued_ = false;
    collider.findBody_ = false;
    // Watched for any move at first; Recheck switches to the frame's chain if it finds one.
    collider.Watch(nullptr);
    collider.Refresh();  // placed at the next step
    ++colliderCount_;
}

void PhysicsWorld::Remove(Collider& collider) {
    // The collider must be in this world, as its slot is used as an index unchecked; the callers
    // test world_ first.
    const int slot = collider.slot_;
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    if (proxy.filed) {
        GridOf(proxy.filedIn).Remove(slot);
    }
    // Has to come before the proxy is reset: SetBody compares with the old body to know whether
    // the slot must leave moving_.
    SetBody(slot, nullptr);
    proxy = Proxy{};
    // changed_ may still list this slot. Recheck skips an empty proxy, and if the slot has been
    // taken again it just looks at the new collider.
    freeSlots_.push_back(slot);
    collider.StopWatching();
    collider.world_ = nullptr;
    collider.slot_ = -1;
    --colliderCount_;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_) {
        return;
    }
    body.world_ = this;
    body.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    if (!bodyByObject_.try_emplace(&body.Object(), &body).second) {
        return;  // the object's first body keeps its colliders
    }
    // Only colliders on the object or below can have this as their nearest body now.
    for (Collider* collider : body.Object().GetComponentsInChildren<Collider>(true)) {
        if (collider->world_ == this) {
            // Only queues the collider; it is tied to the body at the next refresh.
            FindBodyAgain(*collider);
        }
    }
}

void PhysicsWorld::Remove(Rigidbody& body) {
    // Swap the last body into the gap; the object is not touched (it may be half destroyed).
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<std::size_t>(body.index_)] = last;
    // When the body is itself the last one this writes its own index back, so index_ may be set to
    // -1 only after the swap.
    last->index_ = body.index_;
    bodies_.pop_back();
    // Searched by body, not by object, so the object need not be asked. A second body on an object
    // has no entry here and nothing is erased for it.
    for (auto entry = bodyByObject_.begin(); entry != bodyByObject_.end(); ++entry) {
        if (entry->second == &body) {
            bodyByObject_.erase(entry);
            break;
        }
    }
    body.world_ = nullptr;
    body.index_ = -1;
    // Its colliders are static until the next step finds them the body above, if there is one.
    std::vector<int> leaving;
    for (const int slot : moving_) {
        if (proxies_[static_cast<std::size_t>(slot)].body == &body) {
            // Collected first, because SetBody erases from moving_ and would upset a loop over it.
            leaving.push_back(slot);
        }
    }
    for (const int slot : leaving) {
        SetBody(slot, nullptr);
        FindBodyAgain(*proxies_[static_cast<std::size_t>(slot)].collider);
    }
}

void PhysicsWorld::Add(ColliderFrame& component) {
    if (component.world_) {
        return;
    }
    const Transform& transform = component.GetTransform();
    // Creates an empty entry when there is none yet. A second frame on the same object returns
    // below with world_ still null, so it has nothing to undo when it leaves.
    auto& frame = frames_[&transform];
    if (frame) {
        return;  // the object's first frame files its colliders
    }
    frame = std::make_unique<Frame>();
    frame->component = &component;
    frame->transform = &transform;
    component.world_ = this;
    for (Collider* collider : component.Object().GetComponentsInChildren<Collider>(true)) {
        if (collider->world_ == this) {
            FindBodyAgain(*collider);
        }
    }
}

void PhysicsWorld::Remove(ColliderFrame& component) {
    component.world_ = nullptr;
    const auto found = frames_.find(&component.GetTransform());
    if (found == frames_.end() || found->second->component != &component) {
        return;
    }
    Frame* frame = found->second.get();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& proxy = proxies_[i];
        // Both links, filedIn and frame, point at the Frame that is destroyed at the end, so they
        // are cleared first. The collider is then in no grid until the queued Recheck files it
        // again.
        if (proxy.collider && proxy.filedIn == frame) {
            frame->grid.Remove(static_cast<int>(i));
            proxy.filed = false;
            proxy.filedIn = nullptr;
        }
        if (proxy.collider && proxy.frame == frame) {
            SetFrame(static_cast<int>(i), nullptr);
            FindBodyAgain(*proxy.collider);
        }
    }
    frames_.erase(found);
}

PhysicsWorld::Frame* PhysicsWorld::FindFrame(const Transform& transform) const {
    if (frames_.empty()) {
        return nullptr;
    }
    for (const Transform* t = &transform; t; t = t->Parent()) {
        // The search starts at the collider's own object, so a frame there counts, and the nearest
        // one wins.
        if (const auto found = frames_.find(t); found != frames_.end()) {
            return found->second.get();
        }
        // A body met before a frame ends the search, since what is below it moves with the body.
        if (bodyByObject_.contains(&t->Object())) {
            return nullptr;
        }
    }
    return nullptr;
}

void PhysicsWorld::SetFrame(int slot, Frame* frame) {
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    // A null frame alone does not prove that the collider is watching: after its frame is taken
    // away it must be switched to watching its own transform, hence the second test.
    if (proxy.frame == frame && (frame || proxy.collider->watchingWorld_)) {
        return;
    }
    proxy.frame = frame;
    proxy.collider->Watch(frame ? frame->transform : nullptr);
}

// Must run before colliders are filed or looked up, since both go through worldToFrame; a matrix
// from before the frame moved would put bounds in the wrong cells.
void PhysicsWorld::LookAtFrames() {
    for (const auto& [transform, frame] : frames_) {
        // Read without keeping it, so that the frame's next move does not walk all it carries.
        frame->worldToFrame = transform->PeekLocalToWorld().Inverse();
    }
}

BoundingBox PhysicsWorld::InFrame(const Frame& frame, const BoundingBox& bounds) {
    Vector3 low = frame.worldToFrame.MultiplyPoint3x4(bounds.min);
    Vector3 high = low;
    // Bits 1, 2 and 4 of the number choose max over min for x, y and z, so corner 5 is (max x, min
    // y, max z). Corner 0 is the starting value above. Under rotation the result is looser than
    // the box: a unit square turned by 45 degrees gets bounds about 1.41 wide. That can bring
    // extra candidates but loses none.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 point{corner & 1 ? bounds.max.x : bounds.min.x,
                            corner & 2 ? bounds.max.y : bounds.min.y,
                            corner & 4 ? bounds.max.z : bounds.min.z};
        const Vector3 there = frame.worldToFrame.MultiplyPoint3x4(point);
        low = Vector3::Min(low, there);
        high = Vector3::Max(high, there);
    }
    return {low, high};
}

template <class Visit>
void PhysicsWorld::Nearby(const BoundingBox& bounds, Visit&& visit) {
    // Passed on as a named value, not forwarded, because the same visitor is used again for each
    // frame.
    grid_.Query(bounds, visit);
    for (const auto& [transform, frame] : frames_) {
        frame->grid.Query(InFrame(*frame, bounds), [&](int slot) {
            Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
            // The frame may have moved without its colliders being rechecked, so the world
            // placement is worked out here, just before the visitor reads it.
            proxy.collider->PlaceInto(proxy.collider->seenShape_, proxy.placed);
            visit(slot);
        });
    }
}

Rigidbody* PhysicsWorld::FindBody(const Transform& transform) const {
    if (bodyByObject_.empty()) {
        return nullptr;
    }
    // Starts at the object itself and goes up, so the nearest body wins.
    for (const Transform* t = &transform; t; t = t->Parent()) {
        if (const auto found = bodyByObject_.find(&t->Object()); found != bodyByObject_.end()) {
            return found->second;
        }
    }
    return nullptr;
}

void PhysicsWorld::Place(Proxy& proxy, int slot, const LocalShape& shape) {
    Collider& collider = *proxy.collider;
    // Recheck compares this stamp with the transform's current one to tell whether it has moved
    // since.
    collider.seenStamp_ = collider.placement_->ChangeStamp();
    collider.seenShape_ = shape;
    collider.PlaceInto(shape, proxy.placed);
    // After a change of frame the slot is still in the old grid and has to leave it before being
    // inserted in the new one; otherwise it would be found in both.
    if (proxy.filed && proxy.filedIn != proxy.frame) {
        GridOf(proxy.filedIn).Remove(slot);
        proxy.filed = false;
    }
    UniformGrid& grid = GridOf(proxy.frame);
    // A frame's grid works in the frame's space, so the bounds are converted before filing.
    const BoundingBox bounds = proxy.frame ? InFrame(*proxy.frame, proxy.placed.bounds) : proxy.placed.bounds;
    if (proxy.filed) {
        grid.Move(slot, bounds);
    } else {
        grid.Insert(slot, bounds);
        proxy.filed = true;
        proxy.filedIn = proxy.frame;
    }
}

void PhysicsWorld::FindBodyAgain(Collider& collider) {
    collider.findBody_ = true;
    collider.Refresh();
}

// Brings one proxy up to date with its collider: body first, then frame, then placement. If the
// transform, the shape and the frame are unchanged, the grid is not touched.
void PhysicsWorld::Recheck(int slot) {
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    if (!proxy.collider) {
        return;  // left since it was listed
    }
    Collider& collider = *proxy.collider;
    // Cleared before the work, so a change that comes later can queue the slot again.
    collider.queued_ = false;
    const bool findBody = std::exchange(collider.findBody_, false);
    // A collider in a frame is only queued when it moved against the frame (or was asked to be). A
    // moved transform may also have a new parent, and with it a new body or frame.
    const bool moved = proxy.frame || collider.placement_->ChangeStamp() != collider.seenStamp_;
    if (moved || findBody) {
        SetBody(slot, FindBody(*collider.placement_));
        // Depends on the body set just before: a collider with a body gets no frame and is filed
        // in the world's grid.
        SetFrame(slot, proxy.body ? nullptr : FindFrame(*collider.placement_));
    }
    // Comparing the shape catches edited fields, such as a new size, even though the transform has
    // not moved.
    if (const LocalShape shape = collider.Shape();
        moved || findBody || shape != collider.seenShape_ || proxy.filedIn != proxy.frame) {
        Place(proxy, slot, shape);
    }
}

void PhysicsWorld::SetBody(int slot, Rigidbody* body) {
    Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
    // moving_ changes only when a slot gains its first body or loses its last; going from one body
    // to another keeps the entry. So a slot is listed exactly while its proxy has a body, and the
    // erase below can rely on finding it.
    if ((body == nullptr) != (proxy.body == nullptr)) {
        const auto at = std::lower_bound(moving_.begin(), moving_.end(), slot);
        if (body) {
            moving_.insert(at, slot);
        } else {
            moving_.erase(at);
        }
    }
    proxy.body = body;
}

void PhysicsWorld::RefreshAll() {
    LookAtFrames();
    // Looks at all slots, not just the queued ones, so a query also sees fields that were edited
    // without a call to Refresh.
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Recheck(static_cast<int>(i));
    }
    changed_.clear();
}

// Looks only at the queued colliders and those with a body, which keeps a step cheap when most of
// the scene is static.
void PhysicsWorld::RefreshForStep() {
    LookAtFrames();
    for (const int slot : changed_) {
        Recheck(slot);
    }
    changed_.clear();
    // A moved collider may have been taken to another body, or to none: walk a copy.
    std::vector<int>& moving = scratch_;
    moving.assign(moving_.begin(), moving_.end());
    for (const int slot : moving) {
        Recheck(slot);
    }
}

template <class Visit>
void PhysicsWorld::Candidates(const BoundingBox& bounds, Visit&& visit) {
    // An endless ray gives infinite bounds, which cannot be turned into a range of grid cells, so
    // all colliders are visited instead. Those in frames are placed again first, as Nearby does.
    if (bounds.IsFinite()) {
        Nearby(bounds, visit);
        return;
    }
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        if (Proxy& proxy = proxies_[i]; proxy.collider) {
            if (proxy.frame) {
                proxy.collider->PlaceInto(proxy.collider->seenShape_, proxy.placed);
            }
            visit(static_cast<int>(i));
        }
    }
}

void PhysicsWorld::Step(float dt) {
    // A negative, infinite or NaN dt counts as 0: contacts are still found and reported.
    const float step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->Advance(step, gravity_);
    }
    RefreshForStep();
    FindContacts();
    // Handlers may add, remove or move anything: deliver from a list of our own.
    const std::vector<BeganContact> began = std::move(began_);
    // FindContacts appends to this list, so it must be empty before the handlers run, in case one
    // of them steps the world again.
    began_.clear();
    Deliver(began);
}

// Tests each collider that has a body against its neighbours, so two static colliders are not
// compared. Contacts are resolved as they are found, and later pairs in the same step see the
// moved shapes.
void PhysicsWorld::FindContacts() {
    touchingNow_.clear();
    for (const int slot : moving_) {
        Proxy& a = proxies_[static_cast<std::size_t>(slot)];
        Nearby(a.placed.bounds, [&](int other) {
            Proxy& b = proxies_[static_cast<std::size_t>(other)];
            // Two moving colliders meet in both of their queries; the lower slot takes the pair.
            if (other == slot || b.body == a.body || (b.body && other < slot) ||
                !a.placed.bounds.Intersects(b.placed.bounds)) {
                return;
            }
            const auto contact = FindContact(a.placed.shape, b.placed.shape);
            if (!contact) {
                return;
            }
            // Made from serials, not slots, so a reused slot does not inherit an old contact.
            const std::uint64_t key = PairKey(a.serial, b.serial);
            touchingNow_.push_back(key);
            const bool trigger = a.collider->isTrigger || b.collider->isTrigger;
            // touching_ is the last step's list, already sorted. A pair found there goes on
            // touching: it is resolved again but not reported again.
            const bool began = !std::binary_search(touching_.begin(), touching_.end(), key);
            if (began) {
                // The velocities are copied before Resolve takes away the closing speed, so
                // handlers can still see how hard the two met.
                began_.push_back({a.collider, b.collider, a.body, b.body, trigger, contact->point,
                                  contact->normal, a.body ? a.body->velocity : Vector3::Zero(),
                                  b.body ? b.body->velocity : Vector3::Zero()});
            }
            if (!trigger) {
                Resolve(a, b, contact->normal, contact->depth);
            }
        });
    }
    // The sort is what the next step's binary search relies on. Pairs that no longer touch are
    // missing from the new list, so they count as begun if they meet again.
    std::sort(touchingNow_.begin(), touchingNow_.end());
    std::swap(touching_, touchingNow_);
}

// Shares the correction by inverse mass, with the normal pointing from b to a. For masses 1 and 3
// the weights are 1 and 1/3, total 4/3, so a takes 3/4 of the push and b 1/4. At depth 0.041 the
// push is 0.04: a moves 0.03 and b 0.01 the other way. A static or kinematic side weighs 0 and
// leaves the whole push to the other.
void PhysicsWorld::Resolve(Proxy& a, Proxy& b, Vector3 normal, float depth) {
    Rigidbody* const bodyA = Simulated(a.body);
    Rigidbody* const bodyB = Simulated(b.body);
    const float weightA = bodyA ? 1.0f / bodyA->EffectiveMass() : 0.0f;
    const float weightB = bodyB ? 1.0f / bodyB->EffectiveMass() : 0.0f;
    const float total = weightA + weightB;
    if (total <= 0.0f) {
        return;  // nothing here is simulated
    }
    if (const float push = depth - kPenetrationSlop; push > 0.0f) {
        if (bodyA) {
            Transform& transform = bodyA->GetTransform();
            transform.SetPosition(transform.Position() + normal * (push * weightA / total));
        }
        if (bodyB) {
            Transform& transform = bodyB->GetTransform();
            transform.SetPosition(transform.Position() - normal * (push * weightB / total));
        }
    }
    // Take away the closing speed along the normal: the bodies neither sink in nor bounce.
    const Vector3 velocityA = bodyA ? bodyA->velocity : Vector3::Zero();
    // The velocity of a kinematic body counts as zero here, although the reported contact carries
    // it.
    const Vector3 velocityB = bodyB ? bodyB->velocity : Vector3::Zero();
    const float closing = Vector3::Dot(velocityA - velocityB, normal);
    // Negative means approaching, because the normal points towards a. With masses 1 and 3 and a
    // closing speed of -2 the impulse is 2 / (4/3) = 1.5: a gains 1.5 and b loses 0.5 along the
    // normal, which brings the closing speed to 0. Bodies already parting are left alone.
    if (closing < 0.0f) {
        const float impulse = -closing / total;
        if (bodyA) {
            bodyA->velocity += normal * (impulse * weightA);
        }
        if (bodyB) {
            bodyB->velocity -= normal * (impulse * weightB);
        }
    }
    // Later tests in this step see the bodies where they are now.
    if (bodyA) {
        // Renews the shape only; the bounds and the grid entry stay as the last refresh left them.
        a.placed.shape = a.collider->ToWorld();
    }
    if (bodyB) {
        b.placed.shape = b.collider->ToWorld();
    }
}

void PhysicsWorld::Deliver(const std::vector<BeganContact>& began) {
    for (const BeganContact& contact : began) {
        // Checked before each side: the first side's handlers may have destroyed either collider.
        const auto bothAlive = [&contact] { return contact.a && contact.b; };
        if (contact.trigger) {
            if (bothAlive()) {
                ContactDispatch::TriggerEnter(contact.a->Object(), contact.b);
            }
            if (bothAlive()) {
                ContactDispatch::TriggerEnter(contact.b->Object(), contact.a);
            }
            continue;
        }
        if (bothAlive()) {
            ContactDispatch::CollisionEnter(contact.a->Object(),
                                            {contact.b, contact.bodyB, contact.point, contact.normal,
                                             contact.velocityB - contact.velocityA});
        }
        if (bothAlive()) {
            // The same contact seen from b: the normal is turned round and the velocities change
            // places, so both sides get a normal towards themselves and the other's velocity
            // relative to their own.
            ContactDispatch::CollisionEnter(contact.b->Object(),
                                            {contact.a, contact.bodyA, contact.point, -contact.normal,
                                             contact.velocityA - contact.velocityB});
        }
    }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
    const float length = direction.Magnitude();
    // Written as a negated >= so that a NaN distance is refused along with negative ones; infinity
    // passes. On failure hit is left untouched.
    if (length <= kEpsilon || !(maxDistance >= 0.0f)) {
        return false;
    }
    // With a unit direction, the distances in the hits are world lengths, whatever the length of
    // the vector passed in.
    const Vector3 unit = direction / length;
    RefreshAll();
    const BoundingBox reach{Vector3::Min(origin, origin + unit * maxDistance),
                            Vector3::Max(origin, origin + unit * maxDistance)};
    bool found = false;
    Candidates(reach, [&](int slot) {
        const Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
        const auto shapeHit = RaycastShape(proxy.placed.shape, origin, unit, maxDistance);
        // hit.distance is read only once something was found, so the caller need not initialise
        // it. On equal distances the collider visited first stays.
        if (shapeHit && (!found || shapeHit->distance < hit.distance)) {
            hit = {proxy.collider, shapeHit->point, shapeHit->normal, shapeHit->distance};
            found = true;
        }
    });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                              Vector3 direction, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    const float length = direction.Magnitude();
    if (length <= kEpsilon || !(maxDistance >= 0.0f)) {
        return hits;
    }
    const Vector3 unit = direction / length;
    RefreshAll();
    const WorldShape box = WorldShape::Box(
        center, orientation, {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)});
    // The sweep is a straight line, so the bounds of the start and the end together enclose all
    // positions between them.
    const BoundingBox reach = box.Bounds().Encapsulating(box.Moved(unit * maxDistance).Bounds());
    Candidates(reach, [&](int slot) {
        const Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
        // The layer is tested before the sweep, which is the costlier of the two.
        if (!InLayerMask(proxy.collider->layer, layerMask)) {
            return;
        }
        if (const auto shapeHit = SweepBox(box, unit, maxDistance, proxy.placed.shape)) {
            hits.push_back({proxy.collider, shapeHit->point, shapeHit->normal, shapeHit->distance});
        }
    });
    // Nearest first; hits at equal distance keep the order in which they were visited.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                    Quaternion orientation) {
    RefreshAll();
    const WorldShape box = WorldShape::Box(
        center, orientation, {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)});
    std::vector<Ref<Collider>> found;
    Candidates(box.Bounds(), [&](int slot) {
        const Proxy& proxy = proxies_[static_cast<std::size_t>(slot)];
        // A box that merely touches a collider counts, as FindContact reports that with depth 0.
        // Triggers are included as well.
        if (FindContact(box, proxy.placed.shape)) {
            found.emplace_back(proxy.collider);
        }
    });
    return found;
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// The objects a pool has handed out, in the order it handed them out. Adding and removing take the same
// time however many are out: every entry has a slot that the object's label remembers, and the slots
// are chained in order. Freed slots are reused, so a warm pool allocates nothing.
class HandedOutList {
public:
    using Slot = std::uint32_t;
    static constexpr Slot kNoSlot = std::numeric_limits<Slot>::max();

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = engine::Ref<engine::SceneObject>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const { return list_->nodes_[slot_].object; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            slot_ = list_->nodes_[slot_].next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.slot_ == b.slot_;
        }

    private:
        friend class HandedOutList;
        const_iterator(const HandedOutList* list, Slot slot) : list_(list), slot_(slot) {}
        const HandedOutList* list_ = nullptr;
        Slot slot_ = kNoSlot;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return {this, head_}; }
    const_iterator end() const { return {this, kNoSlot}; }
    // The object handed out first of those still out; the list must not be empty.
    const engine::Ref<engine::SceneObject>& front() const { return nodes_[head_].object; }

    // Appends `object`; the slot is what Holds and Erase take.
    Slot PushBack(engine::SceneObject& object);
    // True if `slot` lists `object` now.
    bool Holds(Slot slot, const engine::SceneObject& object) const {
        return slot < nodes_.size() && nodes_[slot].object.Get() == &object;
    }
    // Removes the entry of a slot that Holds an object, or of one whose object has gone since.
    void Erase(Slot slot);
    // The slot of the entry handed out first; kNoSlot when the list is empty.
    Slot FrontSlot() const { return head_; }
    // What `slot` lists: empty once its object has gone.
    const engine::Ref<engine::SceneObject>& At(Slot slot) const { return nodes_[slot].object; }
    // The slot listing `object`, by a walk of the list; kNoSlot when none does. For objects that lost
    // their label, which otherwise remembers the slot.
    Slot Find(const engine::SceneObject& object) const;

private:
    struct Node {
        engine::Ref<engine::SceneObject> object;  // empty for a free slot
        Slot prev = kNoSlot;
        Slot next = kNoSlot;  // for a free slot: the next free one
    };

    std::vector<Node> nodes_;
    Slot head_ = kNoSlot;
    Slot tail_ = kNoSlot;
    Slot free_ = kNoSlot;
    std::size_t size_ = 0;
};

/*
 * Two chains of slot numbers run through one vector: head_ to tail_ links the live entries both
 * ways in hand-out order, and free_ links the unused slots one way through next. PushBack takes a
 * free slot before it grows the vector, and Erase gives one back.
 */
#include "src/pools/handed_out_list.h"

HandedOutList::Slot HandedOutList::PushBack(engine::SceneObject& object) {
    Slot slot = free_;
    if (slot == kNoSlot) {
        slot = static_cast<Slot>(nodes_.size());
        nodes_.emplace_back();
    } else {
        free_ = nodes_[slot].next;
    }
    Node& node = nodes_[slot];
    node.object = &object;
    node.prev = tail_;
    node.next = kNoSlot;
    if (tail_ == kNoSlot) {
        head_ = slot;
    } else {
        nodes_[tail_].next = slot;
    }
    tail_ = slot;
    ++size_;
    return slot;
}

void HandedOutList::Erase(Slot slot) {
    Node& node = nodes_[slot];
    if (node.prev == kNoSlot) {
        head_ = node.next;
    } else {
        nodes_[node.prev].next = node.next;
    }
    if (node.next == kNoSlot) {
        tail_ = node.prev;
    } else {
        nodes_[node.next].prev = node.prev;
    }
    // Emptying the reference makes Holds refuse this slot number until PushBack fills the slot
    // again.
    node.object.Reset();
    node.prev = kNoSlot;
    node.next = free_;
    free_ = slot;
    --size_;
}

HandedOutList::Slot HandedOutList::Find(const engine::SceneObject& object) const {
    for (Slot slot = head_; slot != kNoSlot; slot = nodes_[slot].next) {
        if (nodes_[slot].object.Get() == &object) {
            return slot;
        }
    }
    return kNoSlot;
}

/*
 * Keeps named items in slots that stay put: removal empties a slot and stacks its index, and the
 * next add fills the index on top. Lookups scan the slots in order, so their time grows with the
 * slot count.
 */
#include "src/level/furniture_table.h"

#include "src/level/furniture.h"

bool FurnitureTable::Add(const std::string& name, Furniture& furniture) {
    if (Contains(name)) {
        return false;
    }
    if (_free.empty()) {
        _slots.emplace_back(Entry{name, &furniture});
    } else {
        // After slot 1 and then slot 3 were removed, the next add takes 3 and the one after it 1.
        _slots[_free.back()].emplace(name, &furniture);
        _free.pop_back();
    }
    return true;
}

bool FurnitureTable::Remove(std::string_view name) {
    const std::optional<std::size_t> slot = Slot(name);
    if (!slot) {
        return false;
    }
    _slots[*slot].reset();
    _free.push_back(*slot);
    return true;
}

Furniture* FurnitureTable::Find(std::string_view name) const {
    const std::optional<std::size_t> slot = Slot(name);
    return slot ? _slots[*slot]->second.Get() : nullptr;
}

std::vector<FurnitureTable::Entry> FurnitureTable::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(Count());
    for (const std::optional<Entry>& slot : _slots) {
        if (slot) {
            entries.push_back(*slot);
        }
    }
    return entries;
}

std::optional<std::size_t> FurnitureTable::Slot(std::string_view name) const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i] && _slots[i]->first == name) {
            return i;
        }
    }
    return std::nullopt;
}

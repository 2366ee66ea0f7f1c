#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/ref.h"

class Furniture;

// The room's items by name, in the order they were added, except that an entry added after a removal
// takes the slot of the most recently removed one. Buy doors hand out items in this order.
class FurnitureTable {
public:
    using Entry = std::pair<std::string, engine::Ref<Furniture>>;

    // False, changing nothing, when the name is already present.
    bool Add(const std::string& name, Furniture& furniture);
    bool Remove(std::string_view name);
    // Null when absent or when the item is gone.
    Furniture* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Slot(name).has_value(); }
    std::size_t Count() const { return _slots.size() - _free.size(); }
    // The entries in table order.
    std::vector<Entry> Entries() const;

private:
    std::optional<std::size_t> Slot(std::string_view name) const;

    std::vector<std::optional<Entry>> _slots;
    std::vector<std::size_t> _free;  // emptied slots, most recently emptied last
};

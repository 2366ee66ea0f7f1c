#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/bounding_box.h"

namespace engine {

// The broad phase: small ids filed under the cubic cells their bounds cover, so that a query looks only
// at what is near. Bounds that would cover very many cells (the ground, a wall) or are not finite go to
// a short list that every query visits instead.
class UniformGrid {
public:
    // A cell size that is not positive and finite gives cells of 1.
    explicit UniformGrid(float cellSize);

    // Ids are small and dense (slot numbers); each is filed at most once.
    void Insert(int id, const BoundingBox& bounds);
    // Re-files the id only when the cells it covers changed.
    void Move(int id, const BoundingBox& bounds);
    void Remove(int id);

    // Calls visit(id) once for every id filed in a cell that `bounds` covers, and for the big ones.
    template <class Visit>
    void Query(const BoundingBox& bounds, Visit&& visit);

private:
    struct CellRange {
        int min[3];
        int max[3];
        bool operator==(const CellRange&) const = default;
        std::int64_t Count() const;
    };
    struct Entry {
        CellRange range{};
        bool filed = false;
        bool big = false;
        int bigIndex = -1;
    };

    CellRange RangeOf(const BoundingBox& bounds) const;
    bool IsBig(const BoundingBox& bounds, const CellRange& range) const;
    // Whether the bounds cover exactly the cells the entry is filed under.
    bool SameCells(const Entry& entry, const BoundingBox& bounds) const;
    static std::uint64_t Key(int x, int y, int z);
    static void Unpack(std::uint64_t key, int& x, int& y, int& z);
    void File(int id, const BoundingBox& bounds);
    void Unfile(int id);
    bool Mark(int id);

    float inverseCellSize_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
    std::vector<Entry> entries_;
    std::vector<int> big_;
    // Visit marks, so that an id filed in several cells is reported once per query.
    std::vector<std::uint32_t> marks_;
    std::uint32_t query_ = 0;
};

template <class Visit>
void UniformGrid::Query(const BoundingBox& bounds, Visit&& visit) {
    if (++query_ == 0) {  // wrapped: old marks could read as this query's
        std::fill(marks_.begin(), marks_.end(), 0u);
        query_ = 1;
    }
    for (const int id : big_) {
        if (Mark(id)) {
            visit(id);
        }
    }
    if (!bounds.IsFinite()) {
        return;
    }
    const CellRange range = RangeOf(bounds);
    const auto visitCell = [&](const std::vector<int>& ids) {
        for (const int id : ids) {
            if (Mark(id)) {
                visit(id);
            }
        }
    };
    if (range.Count() > static_cast<std::int64_t>(cells_.size())) {
        // Fewer filled cells than cells asked for: walk the filled ones.
        for (const auto& [key, ids] : cells_) {
            int x, y, z;
            Unpack(key, x, y, z);
            if (x >= range.min[0] && x <= range.max[0] && y >= range.min[1] && y <= range.max[1] &&
                z >= range.min[2] && z <= range.max[2]) {
                visitCell(ids);
            }
        }
        return;
    }
    for (int x = range.min[0]; x <= range.max[0]; ++x) {
        for (int y = range.min[1]; y <= range.max[1]; ++y) {
            for (int z = range.min[2]; z <= range.max[2]; ++z) {
                if (const auto cell = cells_.find(Key(x, y, z)); cell != cells_.end()) {
                    visitCell(cell->second);
                }
            }
        }
    }
}

}  // namespace engine

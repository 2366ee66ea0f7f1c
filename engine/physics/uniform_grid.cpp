/*
 * Files ids under packed cell keys in a hash map, or in one flat list when their bounds are big.
 * Insert and Move go through File, which records in the entry where the id went; Unfile reads that
 * record to take it out again, so a small entry's range must not change while it is filed. Mark
 * and Unpack serve Query, which reports an id once even if several cells hold it.
 */
#include "engine/physics/uniform_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cell coordinates are packed 21 bits each; the grid spans about a million cells along each axis.
constexpr int kCoordinateBits = 21;
// Cells run from -1048576 to 1048575 on each axis.
constexpr int kCoordinateLimit = 1 << (kCoordinateBits - 1);
constexpr std::uint64_t kCoordinateMask = (std::uint64_t{1} << kCoordinateBits) - 1;
// Above this many cells a collider is cheaper to visit on every query than to file.
constexpr std::int64_t kMostCellsPerEntry = 64;

// Rounds down rather than towards zero, so with cells of 1 the coordinate -0.5 falls in cell -1.
// Clamping comes before the cast because converting an out-of-range float to int is undefined.
// Callers of RangeOf check that the bounds are finite first, as a NaN would pass through the
// clamp.
int CellOf(float coordinate, float inverseCellSize) {
    const float cell = std::floor(coordinate * inverseCellSize);
    return static_cast<int>(
        std::clamp(cell, static_cast<float>(-kCoordinateLimit), static_cast<float>(kCoordinateLimit - 1)));
}

// CellOf(coordinate) == cell, without rounding: a collider carried along mostly stays in its cells.
bool InCell(float coordinate, float inverseCellSize, int cell) {
    const float scaled = coordinate * inverseCellSize;
    const float lower = static_cast<float>(cell);
    // The outermost cells take in everything beyond them, to match the clamp in CellOf.
    return (cell == -kCoordinateLimit || scaled >= lower) &&
           (cell == kCoordinateLimit - 1 || scaled < lower + 1.0f);
}

}  // namespace

UniformGrid::UniformGrid(float cellSize)
    : inverseCellSize_(cellSize > 0.0f && std::isfinite(cellSize) ? 1.0f / cellSize : 1.0f) {}

std::int64_t UniformGrid::CellRange::Count() const {
    std::int64_t count = 1;
    for (int i = 0; i < 3; ++i) {
        // Both ends are included: cells 2 to 4 count as 3.
        count *= static_cast<std::int64_t>(max[i]) - min[i] + 1;
    }
    return count;
}

UniformGrid::CellRange UniformGrid::RangeOf(const BoundingBox& bounds) const {
    CellRange range;
    for (int i = 0; i < 3; ++i) {
        range.min[i] = CellOf(bounds.min[i], inverseCellSize_);
        range.max[i] = CellOf(bounds.max[i], inverseCellSize_);
    }
    return range;
}

bool UniformGrid::IsBig(const BoundingBox& bounds, const CellRange& range) const {
    return !bounds.IsFinite() || range.Count() > kMostCellsPerEntry;
}

// Adding the limit makes each coordinate non-negative, so -1 is stored as 1048575. The three
// fields fill 63 bits without overlapping, so different cells have different keys. Unpack must
// keep the same layout, with x in the lowest bits.
std::uint64_t UniformGrid::Key(int x, int y, int z) {
    const auto pack = [](int v) {
        return static_cast<std::uint64_t>(v + kCoordinateLimit) & kCoordinateMask;
    };
    return pack(x) | (pack(y) << kCoordinateBits) | (pack(z) << (2 * kCoordinateBits));
}

void UniformGrid::Unpack(std::uint64_t key, int& x, int& y, int& z) {
    const auto unpack = [](std::uint64_t bits) {
        return static_cast<int>(bits & kCoordinateMask) - kCoordinateLimit;
    };
    x = unpack(key);
    y = unpack(key >> kCoordinateBits);
    z = unpack(key >> (2 * kCoordinateBits));
}

// True the first time an id comes up in the current query. Query never runs with number 0, so the
// initial mark of 0 reads as not yet visited.
bool UniformGrid::Mark(int id) {
    std::uint32_t& mark = marks_[static_cast<std::size_t>(id)];
    if (mark == query_) {
        return false;
    }
    mark = query_;
    return true;
}

// Grows both arrays together, because Mark indexes marks_ with the same id. An earlier filing is
// not undone here, so a filed id must be removed before it is inserted again.
void UniformGrid::Insert(int id, const BoundingBox& bounds) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= entries_.size()) {
        entries_.resize(index + 1);
        marks_.resize(index + 1, 0u);
    }
    File(id, bounds);
}

bool UniformGrid::SameCells(const Entry& entry, const BoundingBox& bounds) const {
    for (int i = 0; i < 3; ++i) {
        if (!InCell(bounds.min[i], inverseCellSize_, entry.range.min[i]) ||
            !InCell(bounds.max[i], inverseCellSize_, entry.range.max[i])) {
            return false;
        }
    }
    return true;
}

void UniformGrid::Move(int id, const BoundingBox& bounds) {
    const Entry& entry = entries_[static_cast<std::size_t>(id)];
    // The cheap test for the usual small movement. Big entries skip it, since they are not filed
    // by cell.
    if (!entry.big && bounds.IsFinite() && SameCells(entry, bounds)) {
        return;
    }
    if (bounds.IsFinite()) {
        const CellRange range = RangeOf(bounds);
        // An entry that stays big needs no update even if its range differs, because Unfile finds
        // it by bigIndex. A small one must cover the same cells.
        if (entry.big == IsBig(bounds, range) && (entry.big || entry.range == range)) {
            return;
        }
    } else if (entry.big) {
        return;
    }
    // Unfile has to come first: it needs the old range, which File overwrites.
    Unfile(id);
    File(id, bounds);
}

void UniformGrid::Remove(int id) {
    Unfile(id);
}

void UniformGrid::File(int id, const BoundingBox& bounds) {
    Entry& entry = entries_[static_cast<std::size_t>(id)];
    entry.filed = true;
    // Bounds that are not finite have no usable cells; the placeholder range is not read, since
    // IsBig sends them to the list.
    entry.range = bounds.IsFinite() ? RangeOf(bounds) : CellRange{};
    entry.big = IsBig(bounds, entry.range);
    if (entry.big) {
        entry.bigIndex = static_cast<int>(big_.size());
        big_.push_back(id);
        return;
    }
    const CellRange& r = entry.range;
    for (int x = r.min[0]; x <= r.max[0]; ++x) {
        for (int y = r.min[1]; y <= r.max[1]; ++y) {
            for (int z = r.min[2]; z <= r.max[2]; ++z) {
                cells_[Key(x, y, z)].push_back(id);
            }
        }
    }
}

void UniformGrid::Unfile(int id) {
    Entry& entry = entries_[static_cast<std::size_t>(id)];
    if (!entry.filed) {
        return;
    }
    entry.filed = false;
    if (entry.big) {
        // The last id fills the hole, and its entry must learn its new place: removing 4 from {4,
        // 7, 9} leaves {9, 7}, with 9 now at index 0. If the id is itself the last, it writes its
        // own index, so the reset to -1 comes afterwards.
        const int last = big_.back();
        big_[static_cast<std::size_t>(entry.bigIndex)] = last;
        entries_[static_cast<std::size_t>(last)].bigIndex = entry.bigIndex;
        big_.pop_back();
        entry.big = false;
        entry.bigIndex = -1;
        return;
    }
    const CellRange& r = entry.range;
    for (int x = r.min[0]; x <= r.max[0]; ++x) {
        for (int y = r.min[1]; y <= r.max[1]; ++y) {
            for (int z = r.min[2]; z <= r.max[2]; ++z) {
                std::vector<int>& ids = cells_[Key(x, y, z)];
                if (const auto found = std::find(ids.begin(), ids.end(), id); found != ids.end()) {
                    *found = ids.back();
                    // Order within a cell has no meaning, so the last id fills the gap. An emptied
                    // list stays in the map.
                    ids.pop_back();
                }
            }
        }
    }
}

}  // namespace engine

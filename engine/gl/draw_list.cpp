/*
 * Orders a frame's world items for drawing and folds neighbours of equal state into batches.
 * SortForDrawing has to run first, because GroupBatches compares each item with the current batch
 * alone: states A A B A give three batches, not two.
 */
#include "engine/gl/draw_list.h"

#include <algorithm>
#include <tuple>

namespace engine::gl {
namespace {

bool SameState(const WorldItem& a, const WorldItem& b) {
    return a.mesh == b.mesh && a.detail == b.detail && a.texture == b.texture && a.lit == b.lit &&
           a.transparent == b.transparent && a.queue == b.queue && a.cullBackFaces == b.cullBackFaces &&
           a.backdrop == b.backdrop;
}

}  // namespace

void SortForDrawing(std::vector<WorldItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.transparent != b.transparent) {
            return !a.transparent;
        }
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        // Equal depths compare as equivalent, so the stable sort keeps their submission order.
        if (a.transparent) {
            return a.depth > b.depth;
        }
        // Depth comes last in the key, so near to far holds just among items of equal state.
        return std::tie(a.backdrop, a.mesh, a.detail, a.texture, a.lit, a.cullBackFaces, a.depth) <
               std::tie(b.backdrop, b.mesh, b.detail, b.texture, b.lit, b.cullBackFaces, b.depth);
    });
}

std::vector<Batch> GroupBatches(const std::vector<WorldItem>& items) {
    std::vector<Batch> batches;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!batches.empty() && SameState(items[batches.back().first], items[i])) {
            ++batches.back().count;
        } else {
            batches.push_back({i, 1});
        }
    }
    return batches;
}

}  // namespace engine::gl

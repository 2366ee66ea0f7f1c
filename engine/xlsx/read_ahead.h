#pragma once

#include <functional>
#include <string_view>

namespace engine::xlsx {

using PieceSink = std::function<void(std::string_view)>;

// Runs `produce` on a second thread, a few pieces ahead of `consume`, which gets them on this thread in
// the order produced. A failure of either side stops the other and reaches the caller, after every piece
// produced before it.
void ReadAhead(const std::function<void(const PieceSink&)>& produce, const PieceSink& consume);

}  // namespace engine::xlsx

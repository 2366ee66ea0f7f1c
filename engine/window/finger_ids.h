#pragma once

#include <cstdint>
#include <map>

namespace engine {

// Gives the platform's touch ids (any numbers) the smallest free finger ids from 0 for as long as they
// touch, so that the first finger down is finger 0, the primary pointer.
class FingerIds {
public:
    // The finger id of `touch`, given it on its first use.
    int For(std::int64_t touch);
    // Frees the id of a touch that ended.
    void Release(std::int64_t touch) { fingers_.erase(touch); }

private:
    std::map<std::int64_t, int> fingers_;
};

}  // namespace engine

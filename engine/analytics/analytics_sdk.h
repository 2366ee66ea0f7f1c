#pragma once

#include <string_view>

#include "engine/common/current_scope.h"

namespace engine {

// The analytics service as the game sees it: started once at launch, with one custom dimension that
// is attached to what it reports during the run.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    virtual void Initialize() = 0;
    virtual void SetCustomDimension01(std::string_view value) = 0;

    // The backend the game reports to; null when none is installed.
    static AnalyticsSdk* Current() { return current_; }
    static void SetCurrent(AnalyticsSdk* sdk) { current_ = sdk; }

    // Installs a backend as current for its lifetime, then puts back the one before.
    using Scope = CurrentScope<AnalyticsSdk>;

private:
    static inline AnalyticsSdk* current_ = nullptr;
};

}  // namespace engine

#pragma once

#include <string_view>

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
    class Scope {
    public:
        explicit Scope(AnalyticsSdk& sdk) : previous_(current_) { current_ = &sdk; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AnalyticsSdk* previous_;
    };

private:
    static inline AnalyticsSdk* current_ = nullptr;
};

}  // namespace engine

#include "src/analytics/ga_initializer.h"

#include "engine/analytics/analytics_sdk.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

void GAInitializer::Start() {
    engine::AnalyticsSdk* sdk = engine::AnalyticsSdk::Current();
    if (!sdk) {
        // Marking the launch without tagging it would lose the tag for good.
        engine::LogWarning("GAInitializer: no analytics SDK is installed");
        return;
    }
    sdk->Initialize();
    if (engine::Prefs::GetInt(FirstInitGAPrefKey, kFirstInitGAPrefDefault) != 0) {
        return;
    }
    sdk->SetCustomDimension01(kNewUserTag);
    engine::Prefs::SetInt(FirstInitGAPrefKey, 1);
}

/*
 * Passes haptic requests to the current device and keeps the on/off switch that Trigger obeys. The
 * switch is read from the preferences when first needed, cached in static fields, and saved on
 * each change before the bound handlers are called. UpdateTrigger puts a rate limit in front of
 * Trigger, while continuous vibration goes straight to the device. Reading or changing the switch
 * also registers the reset that returns this static state to its defaults.
 */
#include "src/feedback/vibrator_manager.h"

#include <exception>
#include <string>

#include "engine/haptics/haptics_device.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "src/core/mono_singleton.h"
#include "src/data/pref_keys.h"

void VibratorManager::Trigger(engine::HapticLevel level) {
    try {
        if (!VibratorEnable()) {
            return;
        }
        if (engine::HapticsDevice* device = engine::HapticsDevice::Current()) {
            device->PlayOneShot({.level = level,
                                 .fallbackToVibration = false,
                                 .alsoRumble = false,
                                 .host = nullptr,
                                 .controllerId = engine::kDefaultHapticController});
        }
    } catch (const std::exception& failure) {
        engine::Log("Error:" + std::string(failure.what()));
    } catch (...) {
        engine::Log("Error:unknown failure");
    }
}

// With an interval of 0.05, calls at 10.00, 10.03 and 10.06 seconds let the first and third
// through. The stamp moves on even when Trigger finds the switch off.
void VibratorManager::UpdateTrigger(engine::HapticLevel level, float interval) {
    if (engine::Time::Now() - _lastTriggerTime < interval) {
        return;
    }
    Trigger(level);
    _lastTriggerTime = engine::Time::Now();
}

void VibratorManager::StartContinuousVibration(float intensity, float sharpness, float duration,
                                               engine::HapticLevel fallbackOldiOS, engine::Behaviour* mono) {
    if (engine::HapticsDevice* device = engine::HapticsDevice::Current()) {
        device->StartContinuous({.intensity = intensity,
                                 .sharpness = sharpness,
                                 .duration = duration,
                                 .fallbackLevel = fallbackOldiOS,
                                 .host = mono,
                                 .alsoRumble = false,
                                 .controllerId = engine::kDefaultHapticController,
                                 .threaded = false,
                                 .fullIntensity = true});
    }
}

void VibratorManager::StopContinuousVibration() {
    if (engine::HapticsDevice* device = engine::HapticsDevice::Current()) {
        device->StopContinuous({.alsoRumble = false});
    }
}

bool VibratorManager::IsiPadOriPod() {
    const engine::Platform* platform = engine::Platform::Current();
    if (!platform) {
        return false;
    }
    const std::string& model = platform->DeviceModel();
    // The match is case-sensitive and works on part of the model name, so "iPad" and "iPod" both
    // count, whatever follows them.
    return model.find("Pad") != std::string::npos || model.find("Pod") != std::string::npos;
}

void VibratorManager::Switch() {
    SetVibratorEnable(!VibratorEnable());
}

// The immediate call goes to the new handler alone; those bound earlier are not told again.
void VibratorManager::BindEvent(SwitchHandler actionEvent) {
    _onSwitch->Add(actionEvent);
    if (actionEvent) {
        actionEvent(VibratorEnable());
    }
}

bool VibratorManager::UnbindEvent(const SwitchHandler& actionEvent) {
    return _onSwitch->RemoveLast(actionEvent);
}

bool VibratorManager::VibratorEnable() {
    RememberForReset();
    if (!_isGotEnableState) {
        // Any stored number other than 1 counts as off. Later reads use the cached value until a
        // reset clears the flag.
        _vibratorEnable = engine::Prefs::GetInt(kVibratorEnableKey, kVibratorEnableDefault) == 1;
        _isGotEnableState = true;
    }
    return _vibratorEnable;
}

// _isGotEnableState is left alone here: if nothing had read the switch yet, the next read would
// load the value just saved. Handlers run last, so one that reads the preferences already finds
// the new value.
void VibratorManager::SetVibratorEnable(bool value) {
    RememberForReset();
    _vibratorEnable = value;
    engine::Prefs::SetInt(kVibratorEnableKey, value ? 1 : 0);
    engine::Prefs::Sync();
    if (!_onSwitch->Empty()) {
        _onSwitch->Invoke(value);
    }
}

void VibratorManager::RememberForReset() {
    // The initialiser of a local static runs once, so the reset is registered a single time
    // however often this is called.
    static const bool remembered = [] {
        VellFramework::MonoSingletonRegistry::Add([] {
            _onSwitch.emplace();
            _vibratorEnable = false;
            _isGotEnableState = false;
            _lastTriggerTime = 0;
        });
        return true;
    }();
    (void)remembered;
}

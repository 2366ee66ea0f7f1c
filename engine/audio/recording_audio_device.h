/*
 * Turns device calls into plain values that compare with ==, and makes no sound. Start and Stop
 * each append to calls_ and update playing_, so the log and the list of voices advance together.
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

// Keeps every start and stop in order, and which voices were started and not stopped, for tests.
class RecordingAudioDevice final : public AudioDevice {
public:
    struct Started {
        AudioVoiceId voice;
        std::string clip;
        float volume;
        bool loop;
        float pitch = 1;
        friend bool operator==(const Started&, const Started&) = default;
    };
    struct Stopped {
        AudioVoiceId voice;
        friend bool operator==(const Stopped&, const Stopped&) = default;
    };
    using Call = std::variant<Started, Stopped>;

    void Stop(AudioVoiceId voice) override {
        calls_.emplace_back(Stopped{voice});
        std::erase(playing_, voice);
    }

    const std::vector<Call>& Calls() const { return calls_; }
    const std::vector<AudioVoiceId>& Playing() const { return playing_; }
    // Empties the log only: voices not yet stopped stay in Playing().
    void Clear() { calls_.clear(); }

protected:
    void Start(AudioVoiceId voice, AudioPlay play) override {
        calls_.emplace_back(Started{voice, play.clip->Name(), play.volume, play.loop, play.pitch});
        // Nothing here ends a one-shot clip by itself, so the voice stays listed until Stop.
        playing_.push_back(voice);
    }

private:
    std::vector<Call> calls_;
    std::vector<AudioVoiceId> playing_;
};

}  // namespace engine

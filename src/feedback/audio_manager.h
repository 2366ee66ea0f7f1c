#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/ref.h"
#include "src/core/mono_singleton.h"
#include "src/pools/object_pool.h"

namespace VellFramework {

// The game's sound effects and the player's saved sound switch. Sources come from a pool of "AudioSource"
// objects on the manager's own object; each request holds one source for its duration.
class AudioManager : public MonoSingleton<AudioManager> {
public:
    static constexpr std::string_view kSourceTemplate = "AudioSource";
    // Every pending release carries this timer id, so that StopAllAudio can drop them.
    static constexpr std::string_view kReleaseTimerId = "AudioManager.Release";

    // Set on the scene's manager; read once, when the component is created.
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    // Clip by name, built from `audioClips`.
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> audioClipDic;

    bool soundIsOn() const { return _soundIsOn; }
    // Saved as "soundIsOn": 1 or 0.
    void SetSoundIsOn(bool value);

    // Plays the clip named `index` on the current audio device from a pooled source, which stops and goes
    // back to the pool after `duration` seconds (the clip's own length when `duration` is not positive). Does
    // nothing while the sound is off or for a name it does not know.
    void Player(std::string_view index, float duration);
    // Stops every source handed out and returns it to the pool.
    void StopAllAudio();

protected:
    void Awake() override;

private:
    // Clip names must be unique and no entry empty; otherwise the map stays empty.
    void BuildClipMap();
    static void Release(engine::AudioSource& source, ObjectPool& pool);

    bool _soundIsOn = false;
    engine::Ref<ObjectPool> _objectPool;
};

}  // namespace VellFramework

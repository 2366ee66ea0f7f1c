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
    static constexpr float kSeriesGap = 0.6f;
    static constexpr int kSeriesTopStep = 12;
    // Every pending release carries this timer id, so that StopAllAudio can drop them.
    static constexpr std::string_view kReleaseTimerId = "AudioManager.Release";

    // Set on the scene's manager; read once, when the component is created.
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    // Clip by name, built from `audioClips`.
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> audioClipDic;

    bool soundIsOn() const { return _soundIsOn; }
    // Saved as "soundIsOn": 1 or 0. Turning the sound off stops the music too; turning it on again
    // starts the music that was asked for.
    void SetSoundIsOn(bool value);

    // Plays the clip named `index` on the current audio device from a pooled source, which stops and goes
    // back to the pool after `duration` seconds (the clip's own length when `duration` is not positive). Does
    // nothing while the sound is off or for a name it does not know.
    void Player(std::string_view index, float duration) { Player(index, duration, 1.0f); }
    // The same at a playback rate: `pitch` 2 is an octave up.
    void Player(std::string_view index, float duration, float pitch);
    // Plays like Player, a quick series of the same clip (each request within kSeriesGap seconds of the
    // one before) a semitone higher each time, up to an octave; after a pause it starts low again.
    void PlayInSeries(std::string_view index, float duration);
    // Plays a clip for its own length through the scene's manager: the game's short cues.
    static void PlayCue(std::string_view clip) {
        if (AudioManager* audio = VInstance()) {
            audio->Player(clip, 0);
        }
    }
    // Stops every source handed out and returns it to the pool.
    void StopAllAudio();
    // Loops the clip named `index` at `volume` (of the source's own) on a pooled source for as long as the
    // sound is on, in place of the music before; a name it does not know plays nothing.
    void PlayMusic(std::string_view index, float volume);
    // The source playing the music, if any.
    engine::AudioSource* Music() const { return _music.Get(); }

protected:
    void Awake() override;

private:
    // Clip names must be unique and no entry empty; otherwise the map stays empty.
    void BuildClipMap();
    static void Release(engine::AudioSource& source, ObjectPool& pool);
    // A source from the pool with `clip` set, or null (the pool or the template has said why).
    engine::AudioSource* TakeSource(const std::shared_ptr<engine::AudioClip>& clip);
    void StartMusic();
    void StopMusic();

    bool _soundIsOn = false;
    engine::Ref<ObjectPool> _objectPool;
    std::string _musicName;
    float _musicVolume = 1.0f;
    float _templateVolume = 1.0f;  // of the source the music took
    engine::Ref<engine::AudioSource> _music;
    // The series PlayInSeries is climbing: its clip, the game time of its last request and its step.
    std::string _seriesClip;
    float _seriesLast = 0.0f;
    int _seriesStep = 0;
};

}  // namespace VellFramework

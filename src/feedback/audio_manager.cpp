/*
 * Plays named clips on sources borrowed from a pool, with one looping music source beside the
 * short cues. A request looks up its clip by name, gets a source from TakeSource, starts it and
 * gives it back through Release: a timer does that for cues, StopMusic for music. Awake has to
 * come first, because it reads the saved switch, sets up the pool and builds the clip map. The
 * switch gates both paths, but the music asked for is remembered while the sound is off.
 */
#include "src/feedback/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "src/data/pref_keys.h"
#include "src/pools/label.h"
#include "src/timers/timer_extensions.h"
#include "src/timers/timer_manager.h"
#include "src/util/game_object_extend.h"

namespace VellFramework {

void AudioManager::Awake() {
    _soundIsOn = engine::Prefs::GetInt(kSoundIsOnKey, kSoundIsOnDefault) == 1;
    _objectPool = &GameObjectExtend::GetComponentOrAdd<ObjectPool>(Object());
    _objectPool->Init(Label{std::nullopt, std::string(kSourceTemplate), 0});
    BuildClipMap();
}

// Clips are gathered in a local map that replaces the member only after the last entry has passed,
// so a list that fails halfway never leaves a partial map behind.
void AudioManager::BuildClipMap() {
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
    for (const auto& clip : audioClips) {
        if (!clip) {
            engine::LogError("AudioManager: audioClips holds an empty entry");
            return;
        }
        if (!clips.emplace(clip->Name(), clip).second) {
            engine::LogError("AudioManager: two clips are named \"" + clip->Name() + "\"");
            return;
        }
    }
    audioClipDic = std::move(clips);
}

// Switching off ends only the music. Cues already sounding run on until their release timers fire.
void AudioManager::SetSoundIsOn(bool value) {
    _soundIsOn = value;
    engine::Prefs::SetInt(kSoundIsOnKey, value ? 1 : 0);
    engine::Prefs::Sync();
    if (value) {
        StartMusic();
    } else {
        StopMusic();
    }
}

engine::AudioSource* AudioManager::TakeSource(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::Transform* spawned =
        _objectPool->SpawnObject(GetTransform().Position(), engine::Quaternion::Identity());
    if (!spawned) {
        return nullptr;  // the pool has said why
    }
    engine::AudioSource* source = spawned->Object().GetComponent<engine::AudioSource>();
    if (!source) {
        engine::LogError("AudioManager: the \"AudioSource\" template has no AudioSource component");
        // The object has already left the pool here, so it has to be returned before giving up.
        _objectPool->DeSpawnObject(spawned->Object());
        return nullptr;
    }
    source->clip = clip;
    // A pooled source still carries the settings of its last use, so loop and pitch are set anew.
    // Volume is not, so code that changes it must put it back, as StopMusic does.
    source->loop = false;
    source->pitch = 1.0f;
    return source;
}

void AudioManager::PlayMusic(std::string_view index, float volume) {
    // The old music must go first, because StartMusic returns early while _music is set. Name and
    // volume are stored even with the sound off, which lets SetSoundIsOn start this music later.
    StopMusic();
    _musicName = std::string(index);
    _musicVolume = volume;
    StartMusic();
}

void AudioManager::StartMusic() {
    if (!_soundIsOn || !_objectPool || _music) {
        return;
    }
    const auto found = audioClipDic.find(_musicName);
    if (found == audioClipDic.end()) {
        return;
    }
    if (engine::AudioSource* source = TakeSource(found->second)) {
        source->loop = true;
        // Saved before scaling: a source at 0.8 asked to play at 0.5 sounds at 0.4, and StopMusic
        // restores the 0.8.
        _templateVolume = source->volume;
        source->volume *= _musicVolume;
        source->Play();
        _music = source;
    }
}

void AudioManager::StopMusic() {
    if (_music && _objectPool) {
        _music->volume = _templateVolume;  // the pooled source serves cues next
        Release(*_music, *_objectPool);
    }
    _music = nullptr;
}

void AudioManager::PlayInSeries(std::string_view index, float duration) {
    const float now = engine::Time::Now();
    // Requests for one clip at 0.0, 0.5 and 1.0 seconds take steps 0, 1 and 2; one at 1.7 comes
    // 0.7 after the last, more than kSeriesGap, and starts at 0 again. Another clip name also
    // restarts the series.
    const bool continues = index == _seriesClip && now - _seriesLast <= kSeriesGap;
    _seriesStep = continues ? std::min(_seriesStep + 1, kSeriesTopStep) : 0;
    _seriesClip = std::string(index);
    _seriesLast = now;
    // Twelve equal steps double the rate: step 0 gives 1, step 7 about 1.5 and step 12 gives 2.
    Player(index, duration, std::pow(2.0f, static_cast<float>(_seriesStep) / 12.0f));
}

void AudioManager::Player(std::string_view index, float duration, float pitch) {
    if (!_soundIsOn || !_objectPool) {
        return;
    }
    const auto found = audioClipDic.find(index);
    if (found == audioClipDic.end()) {
        return;
    }
    engine::AudioSource* source = TakeSource(found->second);
    if (!source) {
        return;
    }
    source->pitch = pitch;
    source->Play();

    const float holdFor = duration > 0 ? duration : static_cast<float>(found->second->Duration());
    // The timer may outlive the source or the pool, so the callback holds Refs and tests both
    // before using them.
    const engine::Ref<VTimer> release = TimerExtensions::AttachTimer(
        *this, holdFor, [pool = _objectPool, played = engine::Ref<engine::AudioSource>(source)] {
            if (pool && played) {
                Release(*played, *pool);
            }
        });
    TimerExtensions::SetId(release, std::string(kReleaseTimerId));
}

void AudioManager::StopAllAudio() {
    // Music is stopped apart from the rest so that its source gets its own volume back before it
    // returns to the pool; the loop below only stops sources.
    StopMusic();
    if (!_objectPool || _objectPool->spawnPoolList.empty()) {
        return;
    }
    // A source handed out again must not be cut short by the release of its earlier use.
    if (TimerManager* timers = TimerManager::VInstance()) {
        timers->KillTimer(kReleaseTimerId);
    }
    for (const auto& object : _objectPool->spawnPoolList) {
        if (engine::AudioSource* source = object ? object->GetComponent<engine::AudioSource>() : nullptr) {
            source->Stop();
        }
    }
    _objectPool->DeSpawnObjectAll();
}

void AudioManager::Release(engine::AudioSource& source, ObjectPool& pool) {
    source.Stop();
    pool.DeSpawnObject(source.Object());
}

}  // namespace VellFramework

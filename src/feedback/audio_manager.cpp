/*
 * Plays named sound effects through audio sources borrowed from an object pool. Awake loads the
 * saved switch, sets up the pool and indexes the clips by name; Player depends on all three. Each
 * playing source is paired with a timer that stops it and hands it back, and those timers share
 * one id. StopAllAudio uses that id to cancel the pending releases before it empties the pool
 * itself.
 */
#include "src/feedback/audio_manager.h"

#include <string>

#include "engine/log/log.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/prefs.h"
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

// Fills a local map and moves it into audioClipDic only after the last clip has passed. One null
// entry or repeated name therefore leaves every clip unknown, not just the faulty one.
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

void AudioManager::SetSoundIsOn(bool value) {
    _soundIsOn = value;
    engine::Prefs::SetInt(kSoundIsOnKey, value ? 1 : 0);
    engine::Prefs::Sync();
}

void AudioManager::Player(std::string_view index, float duration) {
    if (!_soundIsOn || !_objectPool) {
        return;
    }
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    const auto found = audioClipDic.find(index);
    if (found == audioClipDic.end()) {
        return;
    }
    engine::Transform* spawned =
        _objectPool->SpawnObject(GetTransform().Position(), engine::Quaternion::Identity());
    if (!spawned) {
        return;  // the pool has said why
    }
    engine::AudioSource* source = spawned->Object().GetComponent<engine::AudioSource>();
    if (!source) {
        engine::LogError("AudioManager: the \"AudioSource\" template has no AudioSource component");
        // The object has already left the pool, so it must go back on this path too; no release
        // timer exists for it yet.
        _objectPool->DeSpawnObject(spawned->Object());
        return;
    }
    source->clip = found->second;
    source->loop = false;
    source->Play();

    // PlayCue passes 0 and so gets the clip's own length; a duration of 2.5 holds the source for
    // 2.5 seconds even if the clip is shorter.
    const float holdFor = duration > 0 ? duration : static_cast<float>(found->second->Duration());
    // The callback runs long after this call has returned, so it holds Refs and checks both: the
    // pool or the source may be destroyed in the meantime.
    const engine::Ref<VTimer> release = TimerExtensions::AttachTimer(
        *this, holdFor, [pool = _objectPool, played = engine::Ref<engine::AudioSource>(source)] {
            if (pool && played) {
                Release(*played, *pool);
            }
        });
    TimerExtensions::SetId(release, std::string(kReleaseTimerId));
}

void AudioManager::StopAllAudio() {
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
    // Objects go back only after the loop, which is still walking spawnPoolList.
    _objectPool->DeSpawnObjectAll();
}

void AudioManager::Release(engine::AudioSource& source, ObjectPool& pool) {
    source.Stop();
    pool.DeSpawnObject(source.Object());
}

}  // namespace VellFramework

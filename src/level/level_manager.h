#pragma once

#include <memory>
#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/templates/template.h"
#include "src/core/delegate.h"
#include "src/core/delegate_list.h"
#include "src/core/mono_singleton.h"
#include "src/level/level_behaviour.h"

namespace VellFramework {

// Owns the level number, shows a level from its template and holds the play flag that every moving
// part of the track obeys. Placed in the scene, which gives it the parent for levels.
class LevelManager : public MonoSingleton<LevelManager> {
public:
    using LevelNumberListener = Delegate<void(const std::string&)>;
    using TemplateRef = std::shared_ptr<const engine::Template>;

    engine::Ref<engine::Transform> levelParent;
    engine::Ref<LevelBehaviour> currentLevel;
    // A saved room number out of range has been warned about: once a run is enough, not at every level.
    bool roomNumberWarned = false;

    bool Playing() const { return _playing; }
    void SetPlaying(bool playing) { _playing = playing; }

    // Levels are numbered from 1.
    static constexpr int kFirstLevel = 1;

    // Read from the preference store on first use; a saved number below 1 reads as 1, with a warning.
    int levelNumber();
    // Saves the number (one below 1 as 1) and tells the listeners, as decimal text.
    void SetLevelNumber(int value);

    // -1 shows the saved level number. Asks the preference store to sync what was saved so far.
    void ShowLevel(int number);
    // The removal takes effect once the frame's updates are done, before it is drawn.
    void DestroyLevel();
    // Logs "Not find " + path when there is no such template.
    TemplateRef GetLevelAsset(int levelNumber) const;
    // Level numbers cycle through three templates: 1 → "Level1", 4 → "Level1", 0 → "Level0".
    static std::string GetLevelObjPath(int levelNumber);
    // Stops play and raises the level number (the largest int stays as it is); the caller goes on with
    // ShowLevel.
    LevelManager& LevelCompleted();
    // Levels completed in this run.
    int LevelsCompleted() const { return _levelsCompleted; }
    LevelManager& LevelFailed();
    void PlayStart() { SetPlaying(true); }
    void PlayStop() { SetPlaying(false); }
    // Adds the listener and calls it at once with the current number.
    void OnLevelNumberAltered(LevelNumberListener action);

private:
    bool _playing = false;
    DelegateList<void(const std::string&)> _onLevelNumberAltered;
    int _levelNumber = 0;  // 0: not read from the preference store yet
    int _levelsCompleted = 0;
};

}  // namespace VellFramework

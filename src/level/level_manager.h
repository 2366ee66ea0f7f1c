#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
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

    // -1 shows the saved level number. Asks the preference store to sync what was saved so far. The level
    // it leaves is switched off at once and destroyed two frames later.
    void ShowLevel(int number);
    // Has a frame kPrepareAfterFrames later build level `number`'s tree ahead of showing it (no handler
    // of it runs until ShowLevel shows that number), so that the frame that shows it does not also build
    // it: the victory panel asks for the next level while it is on screen, and the build waits for the
    // panel's own first frames to pass.
    static constexpr int kPrepareAfterFrames = 10;
    void PrepareLevel(int number);
    void OnUpdate(float deltaTime) override;
    // Logs "Not find " + path when there is no such template.
    TemplateRef GetLevelAsset(int levelNumber) const;
    // Level numbers cycle through three templates: 1 → "Level1", 4 → "Level1", 0 → "Level0".
    static std::string GetLevelObjPath(int levelNumber);
    // The number the level after this one gets: one more, except at the largest number there is.
    int NextLevelNumber();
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
    // The tree of the level asked for by PrepareLevel; built, not yet in the scene.
    engine::SceneObject* TakePrepared(int number);

    bool _playing = false;
    std::optional<int> _toPrepare;
    int _prepareIn = 0;                         // frames until the level asked for is built
    engine::Ref<engine::SceneObject> _leaving;  // the level left, switched off until it is destroyed
    int _leavingIn = 0;                         // frames until then
    int _roomsRead = 0;  // room templates read ahead, one a frame after a level is prepared
    int _preparedNumber = 0;
    std::unique_ptr<engine::SceneObject> _prepared;
    DelegateList<void(const std::string&)> _onLevelNumberAltered;
    int _levelNumber = 0;  // 0: not read from the preference store yet
    int _levelsCompleted = 0;
};

}  // namespace VellFramework

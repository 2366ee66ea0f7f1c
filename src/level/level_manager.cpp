#include "src/level/level_manager.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/templates/instantiate.h"
#include "src/data/pref_keys.h"
#include "src/level/game_manager.h"
#include "src/level/room_controller.h"
#include "src/panel_manager/panel_faces.h"
#include "src/panel_manager/ui_manager.h"
#include "src/pools/res_manager.h"

namespace VellFramework {

int LevelManager::levelNumber() {
    if (_levelNumber == 0) {
        const int saved = engine::Prefs::GetInt(kLevelKey, kLevelDefault);
        if (saved < kFirstLevel) {
            engine::LogWarning("Saved level number " + std::to_string(saved) + " is below " +
                               std::to_string(kFirstLevel) + "; level " + std::to_string(kFirstLevel) +
                               " is played");
        }
        _levelNumber = std::max(saved, kFirstLevel);
    }
    return _levelNumber;
}

void LevelManager::SetLevelNumber(int value) {
    _levelNumber = std::max(value, kFirstLevel);
    engine::Prefs::SetInt(kLevelKey, _levelNumber);
    _onLevelNumberAltered.Invoke(std::to_string(_levelNumber));
}

void LevelManager::OnLevelNumberAltered(LevelNumberListener action) {
    if (!action) {
        return;
    }
    _onLevelNumberAltered.Add(action);
    action(std::to_string(levelNumber()));
}

void LevelManager::ShowLevel(int number) {
    SetPlaying(false);
    if (number == -1) {
        number = levelNumber();
    }
    // The level left is switched off now and destroyed two frames later, so that its destruction falls
    // neither in this frame nor in the next, which starts the new level's objects.
    if (_leaving) {
        engine::Destroy(*_leaving);  // shown again before the last one left went
    }
    if (currentLevel) {
        currentLevel->Object().SetActive(false);
        _leaving = &currentLevel->Object();
        _leavingIn = 2;
    }
    currentLevel = nullptr;
    engine::SceneObject* shown = TakePrepared(number);
    if (!shown) {
        if (const TemplateRef level = GetLevelAsset(number)) {
            shown = engine::Instantiate(*level, levelParent.Get(), true);
        }
    }
    if (shown) {
        currentLevel = shown->GetComponent<LevelBehaviour>();
    }
    if (currentLevel) {
        currentLevel->Init();
    }
    UIManager* ui = UIManager::VInstance();
    if (ui) {
        ui->ShowPanel<GameHud>(true);
    }
    if (GameManager* gameManager = GameManager::VInstance()) {
        gameManager->coinNumber.SetValue(0);
    }
    GameHud* hud = nullptr;
    if (ui && ui->GetPanel(hud) && currentLevel) {
        hud->ShowARateOfProgress();
        hud->ShowRoomPreview();
    }
    // The level left behind (its room, the level number) is what a player would hate to replay after a
    // power loss. Asked for after the writes of the new level's start, so that the sync does not run
    // while play writes: the first touch comes later.
    engine::Prefs::Sync();
}

void LevelManager::PrepareLevel(int number) {
    _toPrepare = number;
    _prepareIn = kPrepareAfterFrames;
}

void LevelManager::OnUpdate(float /*deltaTime*/) {
    if (_leaving && --_leavingIn == 0) {
        engine::Destroy(*_leaving);
        _leaving = nullptr;
        return;
    }
    if (_toPrepare && --_prepareIn > 0) {
        return;
    }
    const std::optional<int> asked = std::exchange(_toPrepare, std::nullopt);
    if (!asked) {
        // The rooms' templates are read once a run, one a frame: the level that moves to a new room
        // then builds it from a template already read.
        if (_preparedNumber != 0 && _roomsRead < RoomController::kRoomCount) {
            ResManager::VInstance()->Load<engine::Template>(RoomController::RoomTemplate(++_roomsRead));
        }
        return;
    }
    if (_prepared && _preparedNumber == *asked) {
        return;
    }
    const int number = *asked;
    _prepared.reset();
    if (const TemplateRef level = GetLevelAsset(number)) {
        _prepared = engine::BuildDetached(*level);
        _preparedNumber = number;
    }
}

engine::SceneObject* LevelManager::TakePrepared(int number) {
    std::unique_ptr<engine::SceneObject> prepared = std::move(_prepared);
    if (!prepared || _preparedNumber != number || !levelParent) {
        return nullptr;  // another level, or no parent to show it under: built afresh
    }
    // As Instantiate places it: the template's placement local to the parent.
    return &levelParent->Attach(std::move(prepared), false);
}

LevelManager::TemplateRef LevelManager::GetLevelAsset(int levelNumber) const {
    const std::string path = GetLevelObjPath(levelNumber);
    TemplateRef level = ResManager::VInstance()->Load<engine::Template>(path);
    if (!level) {
        engine::LogError("Not find " + path);
    }
    return level;
}

std::string LevelManager::GetLevelObjPath(int levelNumber) {
    // C++ remainder takes the sign of the dividend, as the numbering wants: 0 gives "Level0".
    return "Level" + std::to_string((levelNumber - 1) % 3 + 1);
}

int LevelManager::NextLevelNumber() {
    // The last number there is stays: a saved number never wraps round to a negative one.
    const int number = levelNumber();
    return number < std::numeric_limits<int>::max() ? number + 1 : number;
}

LevelManager& LevelManager::LevelCompleted() {
    SetPlaying(false);
    SetLevelNumber(NextLevelNumber());
    ++_levelsCompleted;
    return *this;
}

LevelManager& LevelManager::LevelFailed() {
    SetPlaying(false);
    return *this;
}

}  // namespace VellFramework

/*
 * Runs a level from its start to its end. Init resets the timer, finds the room and sets the sky;
 * Update then counts time while LevelManager's play flag is up; LevelOver drops the flag and, on a
 * win, saves the room.
 */
#include "src/level/level_behaviour.h"

#include "engine/assets/material.h"
#include "engine/render/sky_material.h"
#include "engine/time/time.h"
#include "src/level/game_manager.h"
#include "src/level/level_manager.h"
#include "src/level/room_controller.h"
#include "src/pools/res_manager.h"

using VellFramework::LevelManager;

LevelBehaviour& LevelBehaviour::Init() {
    playTimer = 0.0f;
    roomController = GetComponentInChildren<RoomController>();
    UpdateSkyBox();
    return *this;
}

void LevelBehaviour::UpdateSkyBox() {
    if (!roomController) {
        return;
    }
    // RoomController::Awake fills roomName, so Init has to come after it.
    engine::SkyMaterial::SetSceneMaterial(
        VellFramework::ResManager::VInstance()->Load<engine::Material>(roomController->roomName));
}

void LevelBehaviour::LevelOver(bool success, const Action& action) {
    LevelManager* levelManager = LevelManager::VInstance();
    if (!levelManager || !levelManager->Playing()) {
        return;
    }
    // Lowered before the action runs, so a LevelOver called from inside the action returns at the
    // check above.
    levelManager->SetPlaying(false);
    if (success) {
        LevelCompleted(action);
    } else {
        LevelFailed(action);
    }
}

void LevelBehaviour::LevelCompleted(const Action& action) {
    // A level without a room still ends; there is only nothing to save.
    if (roomController) {
        roomController->Save();
        // 4 of 5 items reach the share, 3 of 4 (0.75) do not. Save comes first because ClearDate
        // deletes the keys it writes.
        if (roomController->GetTheLockRateOfProgress() >= 0.8f) {
            roomController->ClearDate();
            roomFinished = true;
            if (VellFramework::GameManager* gameManager = VellFramework::GameManager::VInstance()) {
                gameManager->ChangeRoom();
            }
        }
    }
    if (action) {
        action();
    }
}

void LevelBehaviour::LevelFailed(const Action& action) {
    if (action) {
        action();
    }
}

void LevelBehaviour::Update() {
    const LevelManager* levelManager = LevelManager::VInstance();
    if (levelManager && levelManager->Playing()) {
        playTimer += engine::Time::DeltaTime();
    }
}

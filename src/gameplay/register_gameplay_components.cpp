/*
 * Ties the component and field names that templates use to C++ classes and their members. One
 * function fetches the global registry and runs a chain for each type: Register names the class,
 * and each Field call pairs a string with a pointer to a member. No component is created here; the
 * chains only describe the types.
 */
#include "src/gameplay/register_gameplay_components.h"

#include "engine/templates/component_registry.h"
#include "src/gameplay/buy_door.h"
#include "src/gameplay/buy_door_controller.h"
#include "src/gameplay/camera_unit.h"
#include "src/gameplay/destination.h"
#include "src/gameplay/door_face_clearance.h"
#include "src/gameplay/follow.h"
#include "src/gameplay/ground_move.h"
#include "src/gameplay/label_fade_in.h"
#include "src/gameplay/level_camera.h"
#include "src/gameplay/money.h"
#include "src/gameplay/move_around.h"
#include "src/gameplay/pile_up_money.h"
#include "src/gameplay/player_controller.h"
#include "src/gameplay/reduce_money.h"
#include "src/gameplay/tether.h"
#include "src/level/room_controller.h"

// The strings are separate from the C++ identifiers: renaming a member together with its pointer
// leaves the quoted name as it was, so content using that name still matches. A changed string
// needs the same change in the content.
void RegisterGameplayComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    // Awake replaces cameraPos and cameraLookAt with the children it looks up, and a held finger
    // resets minX and maxX from movingRange: a range of 2 gives -2 and 2, with steering held
    // within 1.9 of the centre.
    registry.Register<PlayerController>("PlayerController")
        .Field("crosswiseSpeed", &PlayerController::crosswiseSpeed)
        .Field("lerpSpeed", &PlayerController::lerpSpeed)
        .Field("movingRange", &PlayerController::movingRange)
        .Field("minX", &PlayerController::minX)
        .Field("maxX", &PlayerController::maxX)
        .Field("pileUpParent", &PlayerController::pileUpParent)
        .Field("pileUpHeight", &PlayerController::pileUpHeight)
        .Field("cameraPos", &PlayerController::cameraPos)
        .Field("cameraLookAt", &PlayerController::cameraLookAt)
        .Field("cameraPosOffset", &PlayerController::cameraPosOffset)
        .Field("cameraLookAtOffset", &PlayerController::cameraLookAtOffset)
        .Field("moveForwardSpeed", &PlayerController::moveForwardSpeed)
        .Field("pileUpObjs", &PlayerController::pileUpObjs)
        .Field("coinNumber", &PlayerController::coinNumber);
    // The character finds a spawned bill through its ICanPileUp interface, which has no entry of
    // its own here.
    registry.Register<PileUp_Money>("PileUp_Money")
        .Field("objectHeight", &PileUp_Money::objectHeight)
        .Field("rotate", &PileUp_Money::rotate);
    registry.Register<Money>("Money")
        .Field("moneyNumberText", &Money::moneyNumberText)
        .Field("moneyNumber", &Money::moneyNumber)
        .Field("moneyType", &Money::moneyType);
    // moneyNumber is entered as a positive amount: 50 is labelled "-$50" and subtracted from the
    // counter.
    registry.Register<ReduceMoney>("ReduceMoney")
        .Field("moneyNumberText", &ReduceMoney::moneyNumberText)
        .Field("moneyNumber", &ReduceMoney::moneyNumber);
    registry.Register<GroundMove>("GroundMove").Field("moveSpeed", &GroundMove::moveSpeed);
    registry.Register<MoveAround>("MoveAround")
        .Field("isOpen", &MoveAround::isOpen)
        .Field("left", &MoveAround::left)
        .Field("right", &MoveAround::right)
        .Field("speed", &MoveAround::speed)
        .Field("leftPos", &MoveAround::leftPos)
        .Field("rightPos", &MoveAround::rightPos);
    registry.Register<Follow>("Follow")
        .Field("connectedBody", &Follow::connectedBody)
        .Field("connectedBodyPos", &Follow::connectedBodyPos)
        .Field("connectedBodyRoa", &Follow::connectedBodyRoa)
        .Field("height", &Follow::height)
        .Field("yOffset", &Follow::yOffset);
    registry.Register<DoorFaceClearance>("DoorFaceClearance")
        .Field("clearAlpha", &DoorFaceClearance::clearAlpha)
        .Field("fadeSeconds", &DoorFaceClearance::fadeSeconds);
    registry.Register<LabelFadeIn>("LabelFadeIn")
        .Field("near", &LabelFadeIn::near)
        .Field("far", &LabelFadeIn::far);
    // The line is redrawn only while all three references are set. A span of 3 under a parent
    // scaled by 1.5 gives it a local y scale of 3 / (2 * 1.5) = 1.
    registry.Register<Tether>("Tether")
        .Field("line", &Tether::line)
        .Field("from", &Tether::from)
        .Field("to", &Tether::to);
    // Registered by name alone, with no fields for a template to fill.
    registry.Register<CameraUnit>("CameraUnit");
    registry.Register<LevelCamera>("LevelCamera");
    registry.Register<BuyDoor>("BuyDoor")
        .Field("name", &BuyDoor::name)
        .Field("price", &BuyDoor::price)
        .Field("roomController", &BuyDoor::roomController)
        .Field("ui", &BuyDoor::ui)
        .Field("priceText", &BuyDoor::priceText)
        .Field("yellowDoor", &BuyDoor::yellowDoor)
        .Field("greenDoor", &BuyDoor::greenDoor)
        .Field("wall", &BuyDoor::wall);
    registry.Register<BuyDoorController>("BuyDoorController")
        .Field("roomController", &BuyDoorController::roomController)
        .Field("maxZDoor", &BuyDoorController::maxZDoor)
        .Field("doo", &BuyDoorController::doo);
    registry.Register<Destination>("Destination").Field("endPos", &Destination::endPos);
}

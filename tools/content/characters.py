"""The runner and the two companions that follow it: the buddy and the balloon."""

from content_output import write_json
from nodes import label, node, shadow_blob, shape


def runner():
    """A humanoid facing +z, the way it runs, whose parts hang from joints so that the pose rig can turn
    limbs at the shoulders and hips. Joint heights: hips 0.8, shoulders 1.4, neck 1.5 above the feet."""
    skin, shirt, trousers, shoes = "#F1C27D", "#1E88E5", "#37474F", "#212121"

    def leg(side, x):
        return node("Hip" + side, [x, 0, 0], children=[
            shape("Leg" + side, "Capsule", [0, -0.4, 0], [0.17, 0.75, 0.17], trousers),
            shape("Shoe" + side, "Cube", [0, -0.75, 0.05], [0.16, 0.1, 0.28], shoes)])

    def arm(side, x):
        return node("Shoulder" + side, [x, 0.6, 0], children=[
            shape("Arm" + side, "Capsule", [0, -0.3, 0], [0.14, 0.6, 0.14], shirt),
            node("Hand" + side, [0, -0.56, 0])])

    neck = node("Neck", [0, 0.7, 0], children=[
        shape("Head", "Sphere", [0, 0.22, 0], [0.42, 0.42, 0.42], skin),
        shape("Hair", "Sphere", [0, 0.32, -0.03], [0.44, 0.26, 0.44], "#4E342E"),
        shape("Nose", "Sphere", [0, 0.2, 0.2], [0.08, 0.08, 0.08], skin)])
    spine = node("Spine", children=[
        shape("Body", "Capsule", [0, 0.25, 0], [0.5, 0.9, 0.36], shirt),
        shape("Backpack", "Cube", [0, 0.3, -0.24], [0.38, 0.45, 0.14], "#FF7043"),
        neck, arm("Left", -0.34), arm("Right", 0.34)])
    pelvis = node("Pelvis", [0, 0.8, 0], children=[spine, leg("Left", -0.13), leg("Right", 0.13)])
    model = node("Model", components=[
        {"type": "Animator", "states": ["Idle", "Walk", "Dispirited", "Celebrate1", "Celebrate2", "Victory"]},
        {"type": "PoseRig", "pelvis": "Pelvis", "spine": "Pelvis/Spine", "neck": "Pelvis/Spine/Neck",
         "shoulderLeft": "Pelvis/Spine/ShoulderLeft", "shoulderRight": "Pelvis/Spine/ShoulderRight",
         "hipLeft": "Pelvis/HipLeft", "hipRight": "Pelvis/HipRight"}],
        children=[pelvis])
    return node("Runner", components=[
        {"type": "BoxCollider", "size": [0.7, 1.8, 0.7], "center": [0, 0.9, 0]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        # A finger crosses the whole lane with about a third of the screen's width: aimable on a phone.
        {"type": "PlayerController", "movingRange": 2.2, "crosswiseSpeed": 0.3, "lerpSpeed": 20,
         "pileUpParent": {"ref": "StackAnchor"}, "coinNumber": {"ref": "CoinNumber"},
         "cameraPosOffset": [0, 6, -8], "cameraLookAtOffset": [0, 1, 4], "moveForwardSpeed": 4}],
        # The stack stands clear behind the backpack (which reaches 0.31 back), so that no bill shows through
        # the body; its label floats over the head however low the stack is.
        children=[model, node("CameraPos", [0, 6, -8]), node("CameraLookTo", [0, 1, 4]),
                  node("StackAnchor", [0, 0.8, -0.6]),
                  # Over the head and to its left, clear of the bubble a purchase pops over the right shoulder.
                  label("CoinNumber", [-0.4, 2.35, -0.6], 0.32, "#FFEB3B", "$0"),
                  node("BuddyAnchor", [-0.8, 0.4, 0.3]),
                  # The balloon rests 2 above this, beside the head; its string runs down to the right hand.
                  node("BalloonAnchor", [0.64, 0.9, -0.25]),
                  shadow_blob("Shadow", [0, 0.02, -0.05], 0.9, 0.75)])


def buddy(colour):
    return node("Buddy", children=[
        shape("Body", "Sphere", [0, 0, 0], [0.45, 0.45, 0.45], colour),
        shape("EyeLeft", "Sphere", [-0.09, 0.06, -0.19], [0.09, 0.09, 0.09], "#FFFFFF"),
        shape("EyeRight", "Sphere", [0.09, 0.06, -0.19], [0.09, 0.09, 0.09], "#FFFFFF"),
        shape("Propeller", "Cylinder", [0, 0.27, 0], [0.5, 0.04, 0.08], "#ECEFF1")])


# The hand the balloon's string is tied to, under the runner.
RUNNER_HAND = "Model/Pelvis/Spine/ShoulderRight/HandRight"


def balloon(colour):
    # The string is stretched from the knot to the runner's hand every frame (the Tether on the level's
    # balloon); its shape here is only where it hangs before the first frame.
    return node("Balloon", children=[
        shape("Ball", "Sphere", [0, 0, 0], [0.5, 0.6, 0.5], colour),
        shape("Tie", "Sphere", [0, -0.31, 0], [0.08, 0.07, 0.08], colour),
        node("Knot", [0, -0.33, 0]),
        shape("String", "Cylinder", [0, -0.6, 0], [0.02, 0.7, 0.02], "#FFFFFF")])


def character_templates():
    write_json("templates/Characters/Runner.json", runner())

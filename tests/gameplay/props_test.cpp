/*
 * Checks what a money prop and a money gate do to the character: the counter, the bill pile,
 * vibration, sound and the short text that floats beside it. The fixture writes both props as JSON
 * templates and parks the character away from the origin, where they appear. Five tests call
 * Execute directly, which leaves physics out of the result; the last two move bodies into a prop
 * and step time, so the trigger path itself is exercised. Amounts, start heights and lifetimes are
 * compared with numbers written in the tests, so a change to the props' tuning has to be matched
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/recording_audio_device.h"
#include "engine/audio/register_audio_components.h"
#include "engine/haptics/recording_haptics.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "src/feedback/audio_manager.h"
#include "src/feedback/register_feedback_components.h"
#include "src/gameplay/money.h"
#include "src/gameplay/reduce_money.h"
#include "tests/gameplay/gameplay_fixture.h"
#include "tests/support/wave_file.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// The templates are written afresh in SetUp, so a test can instantiate either prop by name without
// further preparation.
class Props : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Both templates need a child called Label, because the moneyNumberText reference and
        // LabelOf look it up by that name.
        WriteContent("templates/Money20.json", R"({ "name": "Money20",
            "transform": { "localPosition": [0, 0.5, 0] },
            "components": [
              { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 0.4] },
              { "type": "Money", "moneyNumber": 20, "moneyType": "Single", "moneyNumberText": { "ref": "Label" } } ],
            "children": [ { "name": "Label", "components": [ { "type": "TextMesh" } ] } ] })");
        WriteContent("templates/Gate100.json", R"({ "name": "Gate100",
            "transform": { "localPosition": [0, 0.5, 0] },
            "components": [
              { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 0.2] },
              { "type": "ReduceMoney", "moneyNumber": 100, "moneyNumberText": { "ref": "Label" } } ],
            "children": [ { "name": "Label", "components": [ { "type": "TextMesh" } ] } ] })");
        player = &SpawnPlayer();
        // Five units back along z keeps the character clear of the props, whose boxes are centred
        // on z = 0 and at most 0.4 deep. The tests that need contact move it in themselves.
        player->GetTransform().SetLocalPosition({0, 0, -5});
        StepFrames(1);
    }

    // The floating text: a child of the character that is neither a part of it nor its label.
    engine::TextMesh* FloatingText() const {
        // Returns the first match, so it suits tests with a single text afloat. Tests with several
        // texts collect the whole list instead. The result is null when the counter label is the
        // only text found.
        for (engine::TextMesh* text : player->GetComponentsInChildren<engine::TextMesh>()) {
            if (text != player->coinNumber.Get()) {
                return text;
            }
        }
        return nullptr;
    }

    static std::string LabelOf(const SceneObject& prop) {
        return prop.GetTransform().Find("Label")->Object().GetComponent<engine::TextMesh>()->text;
    }

    PlayerController* player = nullptr;
    engine::RecordingHaptics haptics;
    // Declared after the recorder it refers to: members are destroyed in reverse order, so the
    // scope ends while the recorder still exists.
    engine::HapticsDevice::Scope hapticsScope{haptics};
};

TEST_F(Props, MoneyRaisesTheCounterOnceAndFloatsAGreenText) {
    SceneObject& prop = Instantiate("Money20");
    EXPECT_EQ(LabelOf(prop), "+$20");

    // No frame is stepped between this call and the position checks below, so the text is still
    // exactly at its starting point.
    prop.GetComponent<Money>()->Execute(*player);
    EXPECT_FALSE(prop.ActiveSelf());
    EXPECT_EQ(Counter(), 20);
    // Comparing whole vectors checks the count as well as the level: a second pulse would fail
    // just as a wrong one would.
    EXPECT_EQ(haptics.OneShotLevels(), std::vector{engine::HapticLevel::SoftImpact});
    engine::TextMesh* text = FloatingText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "+$20") << "the prop's own form";
    EXPECT_EQ(text->color, engine::Color(0, 1, 0, 1));
    // This reference is read again after the text has ended, so the text's object has to be
    // switched off at that point, not destroyed.
    const engine::Transform& shown = text->GetTransform();
    EXPECT_EQ(shown.Parent(), &player->GetTransform());
    const Vector3 start = player->GetTransform().Position() + Vector3(1, 1, 0);
    EXPECT_NEAR(Vector3::Distance(shown.Position(), start), 0, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(shown.Forward(), PlayerController::camera()->GetTransform().Forward()), 0,
                1e-5f);

    // About halfway through the text's life it has climbed 0.2. The further 0.3 seconds bring the
    // total to 0.55, past the half second for which it shows.
    StepSeconds(0.25f);
    EXPECT_EQ(player->pileUpObjs.size(), 1u);
    EXPECT_NEAR(shown.Position().y, start.y + 0.2f, 1e-4f);
    StepSeconds(0.3f);
    EXPECT_FALSE(shown.Object().ActiveSelf());
}

TEST_F(Props, GateTakesAtMostWhatIsHeldAndFloatsARedText) {
    // Sixty is less than the gate's 100, so the gate can take just 60 and the counter must stop at
    // 0 rather than reach -40. The text still announces the full 100.
    SetCounter(60);
    StepFrames(2);
    ASSERT_EQ(player->pileUpObjs.size(), 1u);
    // Starts from a known animation, so the Dispirited state checked later has to come from the
    // gate.
    player->ChangeAnimation("Walk", 0);
    SceneObject& gate = Instantiate("Gate100");
    EXPECT_EQ(LabelOf(gate), "-$100");

    gate.GetComponent<ReduceMoney>()->Execute(*player);
    EXPECT_FALSE(gate.ActiveSelf());
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(AnimatorOf(*player).TargetState(), "Dispirited");
    EXPECT_EQ(haptics.OneShotLevels(), std::vector{engine::HapticLevel::Failure});
    engine::TextMesh* text = FloatingText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "-$100") << "the gate's own form";
    EXPECT_EQ(text->color, engine::Color(1, 0, 0, 1));
    const Vector3 start = player->GetTransform().Position() + Vector3(-1, 1, 0);
    // The mirror image of the money text: one unit to the left instead of the right, and sinking
    // by 0.2 where the other rises.
    EXPECT_NEAR(Vector3::Distance(text->GetTransform().Position(), start), 0, 1e-5f);

    StepSeconds(0.25f);
    EXPECT_TRUE(player->pileUpObjs.empty());
    EXPECT_NEAR(text->GetTransform().Position().y, start.y - 0.2f, 1e-4f);
}

// Money chimes; a gate takes money without a sound, even with a clip of that name at hand.
TEST_F(Props, OnlyMoneyPlaysASound) {
    engine::RegisterAudioComponents();
    RegisterFeedbackComponents();
    // A hundred samples at 1000 per second make a tenth of a second of sound. In unsigned 8-bit
    // audio 0x80 is the midpoint, so the clip is silent.
    const std::string wave =
        test_support::Wave({.channels = 1, .sampleRate = 1000, .bits = 8}, std::vector<int>(100, 0x80));
    WriteContent("sounds/Get.wav", wave);
    WriteContent("sounds/Gate.wav", wave);
    WriteContent("templates/AudioSource.json",
                 R"({"name": "AudioSource", "components": [{"type": "AudioSource"}]})");
    engine::RecordingAudioDevice device;
    const engine::AudioDevice::Scope deviceScope{device};
    engine::SceneObject& holder = Scene().CreateObject("AudioManager");
    // The object stays inactive until the clip list is filled, so the manager does not come alive
    // with an empty list.
    holder.SetActive(false);
    auto& audio = holder.AddComponent<VellFramework::AudioManager>();
    audio.audioClips = {App().GetAssets().Load<engine::AudioClip>("Get"),
                        App().GetAssets().Load<engine::AudioClip>("Gate")};
    holder.SetActive(true);
    ASSERT_TRUE(audio.soundIsOn());
    // With 200 held the gate can take its full 100, which shows that the silence is not due to a
    // gate that had nothing to take.
    SetCounter(200);

    Instantiate("Gate100").GetComponent<ReduceMoney>()->Execute(*player);
    EXPECT_EQ(Counter(), 100);
    EXPECT_TRUE(device.Calls().empty());
    Instantiate("Money20").GetComponent<Money>()->Execute(*player);
    ASSERT_EQ(device.Calls().size(), 1u);
    // The recorded call is a variant; get_if gives null if it is something other than a start, and
    // the assertion stops the test before the pointer is used.
    const auto* started = std::get_if<engine::RecordingAudioDevice::Started>(&device.Calls()[0]);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->clip, "Get");
}

// Two amounts within half a second would print over each other at the same spot.
TEST_F(Props, TextsShownTogetherStackALineApartAndTheNextAloneStartsLowAgain) {
    Instantiate("Money20").GetComponent<Money>()->Execute(*player);
    // Three frames let the first text drift a little, so the second has to clear where the first
    // is now, not where it began.
    StepFrames(3);
    Instantiate("Money20").GetComponent<Money>()->Execute(*player);
    std::vector<engine::TextMesh*> texts;
    for (engine::TextMesh* text : player->GetComponentsInChildren<engine::TextMesh>()) {
        if (text != player->coinNumber.Get()) {
            texts.push_back(text);
        }
    }
    ASSERT_EQ(texts.size(), 2u);
    // Relies on the search returning the older text first; in the other order the gap would be
    // negative.
    const float gap = texts[1]->GetTransform().Position().y - texts[0]->GetTransform().Position().y;
    EXPECT_GT(gap, texts[0]->LineHeight()) << "the second text clears the first one's line";

    // Outlasts both texts, so the next one finds no line taken and starts one unit above the
    // character again.
    StepSeconds(0.6f);
    Instantiate("Money20").GetComponent<Money>()->Execute(*player);
    ASSERT_TRUE(FloatingText());
    EXPECT_NEAR(FloatingText()->GetTransform().Position().y, player->GetTransform().Position().y + 1, 1e-5f);
}

// Money texts float on the right, gate texts on the left. Each takes the lowest line no live text on its
// side holds: a gate's text is not raised by money texts, and a line given up by an expired text is
// taken again rather than the one of a text still floating.
TEST_F(Props, EachTextTakesTheLowestFreeLineOnItsOwnSide) {
    SetCounter(1000);
    const auto floating = [this] {
        std::vector<engine::TextMesh*> texts = player->GetComponentsInChildren<engine::TextMesh>();
        std::erase(texts, player->coinNumber.Get());
        return texts;
    };
    // The start height of the text the touch makes, above the character's feet.
    const auto touch = [&](const char* prop) {
        // The list has to be taken before Execute, since the new text is recognised as the pointer
        // that was not in it.
        const std::vector<engine::TextMesh*> before = floating();
        SceneObject& made = Instantiate(prop);
        // A gate has no Money component, so the null result selects the ReduceMoney branch.
        if (Money* money = made.GetComponent<Money>()) {
            money->Execute(*player);
        } else {
            made.GetComponent<ReduceMoney>()->Execute(*player);
        }
        for (engine::TextMesh* text : floating()) {
            if (std::find(before.begin(), before.end(), text) == before.end()) {
                return text->GetTransform().Position().y - player->GetTransform().Position().y;
            }
        }
        // ADD_FAILURE records the failure without returning, which a lambda with a float result
        // needs; an ASSERT macro works only where the return type is void.
        ADD_FAILURE() << "no new text for " << prop;
        return 0.0f;
    };
    const float low = touch("Money20");
    EXPECT_NEAR(low, 1, 1e-5f);
    StepFrames(10);
    const float second = touch("Money20");
    EXPECT_GT(second, low + 0.2f);
    EXPECT_NEAR(touch("Gate100"), 1, 1e-5f) << "the other side's texts do not raise it";
    // At 60 frames a second the first text is now 35 frames old, about 0.58 seconds, and the
    // second 25 frames, about 0.42. The half-second limit falls between them.
    StepFrames(25);  // the first money text has gone, the second floats on
    EXPECT_NEAR(touch("Money20"), low, 1e-5f);
    // The touch just above took the low line again, so this one finds both that line and the
    // second text's line occupied.
    EXPECT_GT(touch("Money20"), second + 0.1f) << "above the second, which still floats";
}

TEST_F(Props, TouchesOfTheCharacterTriggerThePropOnce) {
    // The character's trigger box sits on a child, as in the level templates.
    player->Object().AddComponent<engine::Rigidbody>().isKinematic = true;
    SceneObject& body = Scene().CreateObject("Body", &player->GetTransform());
    body.AddComponent<engine::BoxCollider>().isTrigger = true;
    SceneObject& prop = Instantiate("Money20");
    // Places the character at z and steps about three frames, enough for physics to notice the new
    // overlap.
    const auto runTo = [&](float z) {
        player->GetTransform().SetLocalPosition({0, 0, z});
        StepSeconds(0.05f);
    };

    runTo(0);
    EXPECT_EQ(Counter(), 20);
    EXPECT_FALSE(prop.ActiveSelf());
    // Leaving and coming back would be a fresh entry for a prop that was still live. The counter
    // staying at 20 shows that the spent prop no longer answers.
    runTo(-5);
    runTo(0);
    EXPECT_EQ(Counter(), 20);
}

TEST_F(Props, TouchesOfAnythingElseAreIgnored) {
    SceneObject& stranger = Scene().CreateObject("Stranger", &level->GetTransform());
    stranger.GetTransform().SetLocalPosition({0, 0, -5});
    stranger.AddComponent<engine::Rigidbody>().isKinematic = true;
    stranger.AddComponent<engine::BoxCollider>();
    SceneObject& prop = Instantiate("Money20");

    // Puts the stranger at the prop's own centre, so the boxes certainly overlap and the lack of
    // effect must come from who is touching.
    stranger.GetTransform().SetLocalPosition({0, 0.5f, 0});
    StepSeconds(0.05f);
    EXPECT_TRUE(prop.ActiveSelf());
    EXPECT_EQ(Counter(), 0);
}

}  // namespace

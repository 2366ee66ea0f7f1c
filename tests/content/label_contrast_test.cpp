#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/math/color.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/templates/instantiate.h"
#include "src/pools/res_manager.h"
#include "tests/content/content_fixture.h"

namespace content_test {
namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
float Channel(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(engine::Color c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

constexpr float kReadable = 4.5f;
// An outline thinner than this share of a line is not seen as one at a phone's distance.
constexpr float kVisibleOutline = 0.04f;

struct Ground {
    std::string name;
    engine::Color color;
};

// What a label on the track may stand against: the track's segments, its curbs, the grass, and the sky
// of whichever room the level shows.
std::vector<Ground> GroundsOf(const engine::SceneObject& level) {
    std::vector<Ground> grounds;
    for (const engine::MeshRenderer* mesh : level.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Transform* parent = mesh->GetTransform().Parent();
        if (parent && parent->Object().Name() == "Ground") {
            grounds.push_back({mesh->Object().Name(), mesh->EffectiveColor()});
        }
    }
    for (const char* room : {"Room1", "Room2", "Room3"}) {
        if (const auto sky = VellFramework::ResManager::VInstance()->Load<engine::Material>(room)) {
            grounds.push_back({std::string(room) + " sky", sky->color});
        }
    }
    return grounds;
}

// Where a label's colour is set by the game rather than the template, every colour it is given.
std::vector<engine::Color> ColoursOf(const engine::TextMesh& label) {
    const std::string& name = label.Object().Name();
    if (name == "Price" || name == "ShowMoneyText") {  // affordable / not, money in / out
        return {engine::Color::Green(), engine::Color::Red()};
    }
    return {label.color};
}

// A label reads when its colour stands out from every ground it may be seen on, or from an outline
// that rings it.
void ExpectReadable(const engine::TextMesh& label, const std::vector<Ground>& grounds,
                    const std::string& where) {
    for (const engine::Color colour : ColoursOf(label)) {
        if (label.outlineWidth >= kVisibleOutline) {
            EXPECT_GE(Contrast(colour, label.outlineColor), kReadable)
                << where << ": " << label.Object().Name() << " " << colour.ToHex() << " on its outline "
                << label.outlineColor.ToHex();
            continue;
        }
        const auto worst =
            std::min_element(grounds.begin(), grounds.end(), [&](const Ground& a, const Ground& b) {
                return Contrast(colour, a.color) < Contrast(colour, b.color);
            });
        ASSERT_NE(worst, grounds.end());
        EXPECT_GE(Contrast(colour, worst->color), kReadable)
            << where << ": " << label.Object().Name() << " " << colour.ToHex() << " on " << worst->name << " "
            << worst->color.ToHex();
    }
}

TEST(Contrast, FollowsTheGuidelinesFormula) {
    EXPECT_NEAR(Contrast(engine::Color::White(), engine::Color::Black()), 21.0f, 1e-3f);
    EXPECT_NEAR(Contrast(engine::Color::Red(), engine::Color::White()), 4.0f, 0.01f);
    EXPECT_NEAR(Contrast(*engine::Color::FromHex("#767676"), engine::Color::White()), 4.54f, 0.01f);
}

using LabelContrast = ShippedContent;

TEST_F(LabelContrast, EveryWorldLabelReadsOnTheTrackAndSceneryOfEveryLevel) {
    engine::SceneObject& holder = Scene().CreateObject("Holder");
    const auto floating = VellFramework::ResManager::VInstance()->Load<engine::Template>("ShowMoneyText");
    ASSERT_TRUE(floating);
    const engine::SceneObject* text = engine::Instantiate(*floating, &holder.GetTransform());
    ASSERT_TRUE(text);
    for (const std::string level : {"Level1", "Level2", "Level3"}) {
        const auto source = VellFramework::ResManager::VInstance()->Load<engine::Template>(level);
        ASSERT_TRUE(source) << level;
        const engine::SceneObject* made = engine::Instantiate(*source, &holder.GetTransform());
        ASSERT_TRUE(made) << level;
        const std::vector<Ground> grounds = GroundsOf(*made);
        ASSERT_GE(grounds.size(), 8u) << level << ": the track's ground was not found";
        const auto labels = made->GetComponentsInChildren<engine::TextMesh>(true);
        ASSERT_GE(labels.size(), 10u) << level;
        for (const engine::TextMesh* label : labels) {
            ExpectReadable(*label, grounds, level);
        }
        ExpectReadable(*text->GetComponent<engine::TextMesh>(), grounds, level);
    }
}

}  // namespace
}  // namespace content_test

/*
 * Flies coins across the flight layer and checks what they report, when they land, how they are
 * reused and which way they curve. A test shows the layer through the fixture, starts flights with
 * handlers that append to a list of reports, steps frames and then reads that list and the layer's
 * coins. The expected times rest on one rule: a coin of speed s lands after 1 / s seconds. The
 * curve test instead reads the control points directly after launch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/ui/coins/coins_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using VellFramework::CoinTweenPanel;

constexpr float kFrame = 1.0f / 60.0f;

// One entry for a landed coin, holding its amount as text, or "done" for the end of a flight.
// Keeping both in one list also records their order.
struct Report {
    float at;
    std::string what;
};

class CoinFlight : public coins_test::CoinsFixture {
protected:
    // Handlers that write each report, and the end of a flight, with the game time.
    CoinTweenPanel::ReceiveHandler Receiver(std::vector<Report>& reports) {
        // Captures the caller's list by reference, so the list must outlive the flights that
        // report to it.
        return [&reports](std::int32_t coin) {
            reports.push_back({engine::Time::Now(), std::to_string(coin)});
        };
    }
    CoinTweenPanel::CompleteHandler Completer(std::vector<Report>& reports) {
        return [&reports] { reports.push_back({engine::Time::Now(), "done"}); };
    }
    // Coins stay in the layer's list after landing and are merely deactivated, so the size of the
    // list does not tell how many are in use.
    static int ActiveCoins(const CoinTweenPanel& layer) {
        int active = 0;
        for (const auto& coin : layer.coinTweens) {
            active += coin->Object().ActiveSelf() ? 1 : 0;
        }
        return active;
    }
};

TEST_F(CoinFlight, FiveCoinsShareTheAmountAndTheSlowestLandsLast) {
    struct Case {
        std::int32_t amount;
        std::vector<std::string> reports;
    };
    // The share is the integer quotient, and the last coin to land brings the rest: 12 gives four
    // times 2 and then 4, and 3 gives four times 0 and then 3. Division truncates towards zero, so
    // -7 gives four times -1 and then -3.
    for (const Case& test :
         {Case{12, {"2", "2", "2", "2", "4", "done"}}, Case{3, {"0", "0", "0", "0", "3", "done"}},
          Case{-7, {"-1", "-1", "-1", "-1", "-3", "done"}}}) {
        SCOPED_TRACE(test.amount);
        CoinTweenPanel& layer = ShowFlightLayer();
        std::vector<Report> reports;
        const float start = engine::Time::Now();
        layer.ShowCoins(Vector2{-100, -200}, nullptr, test.amount, 0, Receiver(reports), Completer(reports));
        const Vector3 startPos = layer.tempRect->Position();
        ASSERT_EQ(layer.coinTweens.size(), 5u);
        for (const auto& coin : layer.coinTweens) {
            EXPECT_EQ(coin->GetTransform().Position(), startPos);
        }
        // Seventy frames are about 1.17 s, enough for the slowest coin, which needs 1 s.
        StepFrames(70);

        std::vector<std::string> seen;
        for (const Report& report : reports) {
            seen.push_back(report.what);
        }
        ASSERT_EQ(seen, test.reports);
        // Coin i flies at 1 + 0.1 i: coin 4 lands first, coin 0 last, and the flight ends with it.
        const float landings[] = {1 / 1.4f, 1 / 1.3f, 1 / 1.2f, 1 / 1.1f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < reports.size(); ++i) {
            // The tolerance is 0.025 s either way. The closest landings, 1 / 1.4 and 1 / 1.3, lie
            // about 0.055 s apart, so a coin cannot pass for its neighbour.
            EXPECT_NEAR(reports[i].at - start, landings[i], 1.5f * kFrame) << i;
        }
        EXPECT_FLOAT_EQ(reports[4].at, reports[5].at);
        // Time for the last coin to fade out and be deactivated after it has reported.
        StepFrames(20);
        EXPECT_EQ(ActiveCoins(layer), 0);
        Manager().HidePanel<CoinTweenPanel>(true);
        // The hidden panel is destroyed within this frame, so the next case starts with a new
        // layer.
        StepFrames(1);
    }
}

TEST_F(CoinFlight, LandedCoinsPopFadeAndAreReusedWhileOverlappingFlightsMakeMore) {
    CoinTweenPanel& layer = ShowFlightLayer();
    std::vector<Report> first;
    std::vector<Report> second;
    layer.ShowCoins(Vector2{0, 0}, nullptr, 10, 1, Receiver(first));
    StepFrames(10);
    // After ten frames none of the first five coins has landed, as the fastest needs about 43, so
    // this flight has to make five more.
    layer.ShowCoins(Vector2{50, 0}, nullptr, 25, 2, Receiver(second));
    EXPECT_EQ(layer.coinTweens.size(), 10u);
    EXPECT_EQ(ActiveCoins(layer), 10);

    // Frame 65 since the first launch: the slowest coin of that flight landed around frame 60. The
    // next 20 frames finish its fade and also bring in the second flight, whose last coin is due
    // around frame 70.
    StepFrames(55);
    ASSERT_EQ(first.size(), 5u);
    CoinTween& landed = *layer.coinTweens[0];
    StepFrames(20);
    EXPECT_EQ(landed.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(landed.image->color.a, 0.0f);
    EXPECT_FALSE(landed.Object().ActiveSelf());

    int total = 0;
    for (const Report& report : first) {
        total += std::stoi(report.what);
    }
    EXPECT_EQ(total, 10);
    total = 0;
    for (const Report& report : second) {
        total += std::stoi(report.what);
    }
    EXPECT_EQ(second.size(), 5u);
    EXPECT_EQ(total, 25);

    // Enough coins are idle by now, so the list stays at ten. A reused coin must get back the
    // colour and scale that its landing changed.
    layer.ShowCoins(Vector2{0, 0}, nullptr, 5, 0);
    EXPECT_EQ(layer.coinTweens.size(), 10u);
    EXPECT_EQ(landed.image->color, engine::Color::White());
    EXPECT_EQ(landed.GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(CoinFlight, ControlPointsLieOnTheGridOfTheirCurveFamily) {
    CoinTweenPanel& layer = ShowFlightLayer();
    const Vector3 centre = layer.bezierControlPoint->Position();
    for (const int type : {0, 6, -1}) {
        layer.ShowCoins(Vector2{0, 0}, nullptr, 5, type);
        for (const auto& coin : layer.coinTweens) {
            ASSERT_EQ(coin->midPos, centre) << type;
        }
        // Lets the coins land, so that the next type starts with idle ones.
        StepFrames(90);
    }

    // Integer offsets in units of 100 canvas units: the range (a, b) includes a and excludes b.
    struct Family {
        int type;
        std::set<int> xs;
        std::set<int> ys;
    };
    // Both ends are included here: span(-2, 3) holds the six values from -2 to 3.
    const auto span = [](int low, int high) {
        std::set<int> values;
        for (int v = low; v <= high; ++v) {
            values.insert(v);
        }
        return values;
    };
    for (const Family& family : {Family{2, span(-2, 3), span(-3, -1)}, Family{3, span(-5, 6), span(-3, 2)},
                                 Family{4, span(-5, 6), span(-3, -1)}, Family{5, span(-5, 7), span(-8, -1)},
                                 Family{1, {}, span(-2, -1)}}) {
        SCOPED_TRACE(family.type);
        std::set<int> xs;
        std::set<int> ys;
        // The widest range has 13 values. If they are equally likely, 200 draws miss a given one
        // about once in ten million runs, so the sets can be compared for equality, which catches
        // missing values as well as stray ones.
        for (int flight = 0; flight < 200; ++flight) {
            CoinTween* coin = layer.ShowSingleCoin(Vector2{0, 0}, nullptr, 1, family.type, 1);
            const Vector3 offset = (coin->midPos - centre) * 0.01f;
            ys.insert(static_cast<int>(std::lround(offset.y)));
            EXPECT_NEAR(offset.y, std::round(offset.y), 1e-3f);
            // This family does not keep x on the grid, so only its bounds are checked and xs stays
            // empty, like the expected set.
            if (family.type == 1) {
                EXPECT_LE(std::abs(offset.x), 1.5f + 1e-4f);
                continue;
            }
            xs.insert(static_cast<int>(std::lround(offset.x)));
            EXPECT_NEAR(offset.x, std::round(offset.x), 1e-3f);
        }
        EXPECT_EQ(xs, family.xs);
        EXPECT_EQ(ys, family.ys);
    }
}

TEST_F(CoinFlight, SingleCoinsReportToTheLatestReceiver) {
    CoinTweenPanel& layer = ShowFlightLayer();
    std::vector<Report> first;
    std::vector<Report> second;
    int done = 0;
    layer.ShowSingleCoin(Vector2{0, 0}, nullptr, 3, 0, CoinTween::kDefaultSpeed, Receiver(first),
                         [&done] { ++done; });
    // The faster second coin lands first. Its receiver also gets the 3 of the coin already in
    // flight, while the completion handler of the first call still runs once, although this call
    // brings none.
    layer.ShowSingleCoin(Vector2{0, 0}, nullptr, 4, 0, 2, Receiver(second));
    StepFrames(65);

    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].what, "4");
    EXPECT_EQ(second[1].what, "3");
    EXPECT_EQ(done, 1);
}

TEST_F(CoinFlight, CoinsFollowAMovingTargetAndStillLandWhenItIsGone) {
    CoinTweenPanel& layer = ShowFlightLayer();
    engine::SceneObject& target = AddRect("Target", &layer.GetTransform(), {.anchoredPosition = {300, 600}});
    std::vector<Report> reports;
    CoinTween* coin =
        layer.ShowSingleCoin(Vector3{0, 0, 0}, &target.GetTransform(), 8, 0, 1, Receiver(reports));
    StepFrames(30);
    // Half way: the curve bends towards where the target is now.
    RectOf(target).SetAnchoredPosition({-300, 600});
    StepFrames(1);
    // The frame after the target moved is drawn at 30 / 60 = 0.5 of the curve, with the target's
    // new position as its end point.
    const Vector3 expected = CoinTween::GetBezierPos(30 * kFrame, Vector3{0, 0, 0}, coin->midPos,
                                                     target.GetTransform().Position());
    EXPECT_NEAR((coin->GetTransform().Position() - expected).Magnitude(), 0, 1e-2f);

    engine::Destroy(target);
    // The coin has about half of its flight left, some 30 frames, and must finish it and report
    // without a target.
    StepFrames(40);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].what, "8");
}

TEST_F(CoinFlight, AFlightWithNeitherTargetNorCounterIsRefused) {
    CoinTweenPanel* layer = Manager().ShowPanel<CoinTweenPanel>();
    StepFrames(1);
    engine::LogCapture log;
    layer->ShowCoins(Vector2{0, 0}, nullptr, 10, 0);
    EXPECT_EQ(layer->ShowSingleCoin(Vector2{0, 0}, nullptr, 10, 0, 1), nullptr);
    EXPECT_TRUE(layer->coinTweens.empty());
    // One error for each of the two refused calls, and no coin made by either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not find CoinPanel"), 2);

    // A counter made after the layer's first frame still serves as the default target.
    Manager().ShowPanel<VellFramework::CoinPanel>();
    EXPECT_NE(layer->ShowSingleCoin(Vector2{0, 0}, nullptr, 10, 0, 1), nullptr);
}

}  // namespace

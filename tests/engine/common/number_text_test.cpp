/*
 * Checks the conversion between floats and text in both directions: which texts ParseFloat
 * accepts, and that FloatText gives short text that parses back to the same value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/number_text.h"

namespace {

TEST(NumberText, ParseFloatTakesOnlyAWholePlainDecimalNumber) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // 1e400 is beyond the range of a float and is refused rather than turned into infinity. The
    // "-0" case cannot tell the sign, since -0 and 0 compare equal.
    const std::vector<Case> cases = {
        {"1.5", 1.5f},           {"-2", -2.0f},          {".25", 0.25f},        {"3.", 3.0f},
        {"1e3", 1000.0f},        {"2.5E-1", 0.25f},      {"-0", -0.0f},         {"", std::nullopt},
        {"-", std::nullopt},     {".", std::nullopt},    {"+1", std::nullopt},  {" 1", std::nullopt},
        {"1 ", std::nullopt},    {"1e", std::nullopt},   {"1e+", std::nullopt}, {"e5", std::nullopt},
        {"0x10", std::nullopt},  {"1.5f", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"1e400", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::ParseFloat(c.text), c.value);
    }
}

TEST(NumberText, FloatTextIsTheShortestTextThatReadsBack) {
    EXPECT_EQ(engine::FloatText(0.1f), "0.1");
    EXPECT_EQ(engine::FloatText(-2.5f), "-2.5");
    EXPECT_EQ(engine::FloatText(1e10f), "1e+10");
    EXPECT_EQ(engine::FloatText(0.0f), "0");
    EXPECT_EQ(engine::FloatText(100.0f), "100");
    EXPECT_EQ(engine::FloatText(1e-7f), "1e-07");
    // Floats of this size lie 1/128 apart, so two decimals are enough to find the same one again,
    // while 123456.8 would read back as another.
    EXPECT_EQ(engine::FloatText(123456.789f), "123456.79");
    EXPECT_EQ(engine::FloatText(-std::numeric_limits<float>::infinity()), "-inf");
    // Only finite values go round; ParseFloat refuses "inf".
    for (const float value : {1.0f / 3.0f, 123456.789f, 1e-7f, 3.4e38f}) {
        EXPECT_EQ(engine::ParseFloat(engine::FloatText(value)), value) << engine::FloatText(value);
    }
}

}  // namespace

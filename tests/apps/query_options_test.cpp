/*
 * Checks how the query part of a page address becomes the program's options: the result holds
 * either the options or an error text naming the parameter at fault.
 */
#include <gtest/gtest.h>

#include "apps/room-runner/query_options.h"

namespace {

using room_runner::OptionsFromQuery;

TEST(QueryOptions, ThePageAddressGivesTheOptionsOfTheCommandLine) {
    // The last parameter is no option of the program and must be passed over without an error.
    const auto parsed = OptionsFromQuery("?seed=42&autoplay=1&levels=2&fresh=1&utm_source=mail");
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->seed, 42u);
    EXPECT_TRUE(parsed.options->autoplay);
    EXPECT_EQ(parsed.options->levels, 2);
    EXPECT_TRUE(parsed.options->fresh);
    // Not named in the query, so it must stay off.
    EXPECT_FALSE(parsed.options->headless);

    struct Case {
        const char* query;
        bool autoplay;
        bool fresh;
        std::uint64_t seed;
    };
    // The leading question mark may be missing, and a switch without a value counts as on. In the
    // last case %65 is "e" and %37 is "7", so names and values are both decoded: seed=7.
    const Case cases[] = {
        {"", false, false, 0},
        {"?", false, false, 0},
        {"autoplay=0&fresh=false", false, false, 0},
        {"?autoplay&fresh=true", true, true, 0},
        {"?autoplay=1&autoplay=0", false, false, 0},  // the last one counts
        {"?s%65ed=%37", false, false, 7},             // decoded as a form is
    };
    for (const Case& c : cases) {
        const auto options = OptionsFromQuery(c.query).options;
        ASSERT_TRUE(options) << c.query;
        EXPECT_EQ(options->autoplay, c.autoplay) << c.query;
        EXPECT_EQ(options->fresh, c.fresh) << c.query;
        EXPECT_EQ(options->seed, c.seed) << c.query;
    }
}

TEST(QueryOptions, BadValuesAreRefusedNamingTheParameter) {
    // A plus sign decodes to a space, which is why the second message quotes ' '. The numeric
    // options are reported under their command-line names, the switches under their query names.
    const std::pair<const char*, const char*> cases[] = {
        {"?seed=abc", "in the address: --seed needs a whole number, 0 or more, not 'abc'"},
        {"?seed=+", "in the address: --seed needs a whole number, 0 or more, not ' '"},
        {"?levels=0", "in the address: --levels needs a whole number of levels, 1 or more, not '0'"},
        {"?autoplay=yes", "autoplay= in the address needs 1 or 0, not 'yes'"},
        {"?fresh=2", "fresh= in the address needs 1 or 0, not '2'"},
    };
    for (const auto& [query, error] : cases) {
        const auto parsed = OptionsFromQuery(query);
        EXPECT_FALSE(parsed.options) << query;
        EXPECT_EQ(parsed.error, error) << query;
    }
}

}  // namespace

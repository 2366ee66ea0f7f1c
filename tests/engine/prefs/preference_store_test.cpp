/*
 * Runs one set of contract checks against three kinds of preference store (in memory, in a
 * folder's file, in a page's storage), then checks the static facade that forwards to whichever
 * store is installed. A kind supplies Make and kReopens; the fixture builds a store from them, and
 * the tests write, call Reopen and read back through Store(). The facade tests use memory stores
 * directly and rely on Scope objects ending in reverse order, so that no store stays installed
 * afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/prefs/browser_preference_store.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/fake_page_storage.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace std::string_view_literals;
using engine::PreferenceStore;

// The stores keep the same contract; the file and browser stores are reopened before reading back, so
// that what is checked is what reached the file or the page's storage.
struct MemoryKind {
    static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
        return std::make_unique<engine::MemoryPreferenceStore>();
    }
    // A second memory store would start empty, so values are read back from the same object they
    // were written to.
    static constexpr bool kReopens = false;
};

struct FileKind {
    static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path& folder) {
        return PreferenceStore::Open(folder);
    }
    static constexpr bool kReopens = true;
};

// Reopened over the same page storage, as a reloaded page finds it.
struct BrowserKind {
    // Not static, unlike in the other kinds: the stores made through one object share its `texts`,
    // which is how a second store finds what the first one wrote.
    std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) const {
        return engine::BrowserPreferenceStore::Open(std::make_unique<test_support::FakePageStorage>(texts));
    }
    static constexpr bool kReopens = true;
    std::shared_ptr<test_support::FakePageStorage::Texts> texts =
        std::make_shared<test_support::FakePageStorage::Texts>();
};

template <class Kind>
class StoreContract : public ::testing::Test {
protected:
    StoreContract() : store_(kind_.Make(folder_.Path())) {}

    PreferenceStore& Store() { return *store_; }
    // The old store is destroyed before the new one is made; a plain assignment would have both
    // open over the same data for a moment. For kinds that reopen, a reference taken from Store()
    // earlier dangles after this call, so tests call Store() again.
    void Reopen() {
        if (Kind::kReopens) {
            store_.reset();
            store_ = kind_.Make(folder_.Path());
        }
    }

private:
    // The order of these three members matters: the store is made from the folder and the kind,
    // and on destruction it goes first, while its folder still exists.
    test_support::TempFolder folder_;
    Kind kind_;
    std::unique_ptr<PreferenceStore> store_;
};

using StoreKinds = ::testing::Types<MemoryKind, FileKind, BrowserKind>;
TYPED_TEST_SUITE(StoreContract, StoreKinds);

TYPED_TEST(StoreContract, KeysAndValuesOfAnyTextRoundTrip) {
    // Declared before the table because the table's views point into it.
    const std::string longKey(5000, 'k');
    const struct {
        std::string_view key;
        int number;
        std::string_view text;
    } cases[] = {
        {"Level", 4, "plain"},
        {"it's \"quoted\"", INT_MIN, ""},
        {"100%_done_?_*", INT_MAX, "{\"json\": [1, 2]}"},
        {"'; DROP TABLE prefs; --", -1, "'); --"},
        {"ключ 鍵 🔑", 0, "ünïcødé ✓"},
        {std::string_view(), 17, std::string_view()},  // empty, with no data pointer
        {"nul\0inside"sv, 18, "nul\0inside"sv},
        {longKey, 19, longKey},
    };
    engine::LogCapture log;
    for (const auto& c : cases) {
        EXPECT_TRUE(this->Store().SetInt(c.key, c.number)) << c.key;
        // The suffix gives the text a key of its own; under the same key it would replace the
        // number just written.
        EXPECT_TRUE(this->Store().SetString(std::string(c.key) + "#text", c.text)) << c.key;
    }
    this->Reopen();
    for (const auto& c : cases) {
        // The default 7 is not among the stored numbers, so a lost key cannot pass for a found
        // one.
        EXPECT_EQ(this->Store().GetInt(c.key, 7), c.number) << c.key;
        EXPECT_EQ(this->Store().GetString(std::string(c.key) + "#text", "absent"), c.text) << c.key;
    }
    EXPECT_EQ(this->Store().GetInt("level", 7), 7) << "keys are case-sensitive";
    EXPECT_EQ(this->Store().GetInt("nul", 7), 7) << "a key is not cut at a nul";
    EXPECT_TRUE(log.Lines().empty());
}

TYPED_TEST(StoreContract, WritingTheOtherTypeReplacesTheValue) {
    PreferenceStore& store = this->Store();
    ASSERT_TRUE(store.SetInt("Key", 5));
    ASSERT_TRUE(store.SetString("Key", "12"));
    this->Reopen();
    // A result of 12 would mean that the text was converted, and 5 that the old number survived
    // beside it.
    EXPECT_EQ(this->Store().GetInt("Key", -1), -1) << "a text that looks like a number is still a text";
    EXPECT_EQ(this->Store().GetString("Key", "default"), "12");

    ASSERT_TRUE(this->Store().SetInt("Key", 6));
    this->Reopen();
    EXPECT_EQ(this->Store().GetString("Key", "default"), "default");
    EXPECT_EQ(this->Store().GetInt("Key", -1), 6);
}

TYPED_TEST(StoreContract, DeleteHasAndDeleteAll) {
    PreferenceStore& store = this->Store();
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_TRUE(store.DeleteKey("A")) << "deleting an absent key is not a failure";
    ASSERT_TRUE(store.SetInt("A", 1));
    ASSERT_TRUE(store.SetString("B", "b"));
    ASSERT_TRUE(store.SetInt("C", 0));
    ASSERT_TRUE(store.DeleteKey("A"));
    this->Reopen();
    EXPECT_FALSE(this->Store().HasKey("A"));
    EXPECT_EQ(this->Store().GetInt("A", 9), 9);
    EXPECT_TRUE(this->Store().HasKey("B"));
    EXPECT_TRUE(this->Store().HasKey("C")) << "a stored 0 is a present key";

    using Entries = std::map<std::string, PreferenceStore::Value, std::less<>>;
    // Comparing the whole map also catches a leftover "A" and a value of the wrong type: "C" has
    // to hold the number 0, not a text.
    EXPECT_EQ(this->Store().Entries(), (Entries{{"B", std::string("b")}, {"C", 0}}));

    ASSERT_TRUE(this->Store().DeleteAll());
    this->Reopen();
    EXPECT_TRUE(this->Store().Entries().empty());
    EXPECT_FALSE(this->Store().HasKey("B"));
    EXPECT_FALSE(this->Store().HasKey("C"));
    EXPECT_TRUE(this->Store().SetInt("A", 2)) << "the store stays usable after DeleteAll";
    EXPECT_EQ(this->Store().GetInt("A", 0), 2);
}

TEST(PrefsFacade, ForwardsToTheCurrentStoreAndRestoresThePreviousOne) {
    engine::MemoryPreferenceStore outer;
    engine::MemoryPreferenceStore inner;
    {
        const PreferenceStore::Scope outerScope(outer);
        ASSERT_TRUE(engine::Prefs::SetInt("Level", 3));
        {
            const PreferenceStore::Scope innerScope(inner);
            ASSERT_TRUE(engine::Prefs::SetString("Name", "inner"));
            // The inner store has no "Level", so the default 1 comes back; a 3 would mean that the
            // read fell through to the outer store.
            EXPECT_EQ(engine::Prefs::GetInt("Level", 1), 1);
        }
        EXPECT_EQ(engine::Prefs::GetInt("Level", 1), 3);
        EXPECT_TRUE(engine::Prefs::HasKey("Level"));
        EXPECT_TRUE(engine::Prefs::DeleteKey("Level"));
        EXPECT_FALSE(outer.HasKey("Level"));
    }
    EXPECT_EQ(inner.GetString("Name", ""), "inner");
    EXPECT_EQ(PreferenceStore::Current(), nullptr);
}

TEST(PrefsFacade, WithoutAStoreReadsGiveDefaultsAndWritesFailLoudly) {
    // A scope left behind by another test would take the writes below, so an installed store stops
    // the test here.
    ASSERT_EQ(PreferenceStore::Current(), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(engine::Prefs::GetInt("Level", 4), 4);
    EXPECT_EQ(engine::Prefs::GetString("Name", "x"), "x");
    EXPECT_FALSE(engine::Prefs::HasKey("Level"));
    EXPECT_TRUE(log.Lines().empty()) << "reading without a store is quiet";
    EXPECT_FALSE(engine::Prefs::SetInt("Level", 2));
    EXPECT_FALSE(engine::Prefs::DeleteAll());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "No preference store is installed; cannot write \"Level\""));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "No preference store is installed; cannot delete every key"));
}

}  // namespace

/*
 * Tests the store that keeps preferences as one JSON text in the browser's storage, on a fake page
 * whose texts outlive each load. A value set goes to memory first, the storage is asked for one
 * flush per frame, and ending the frame, hiding the page or Sync writes the text. Opening reads
 * the saved text; one that cannot be used is moved to a key of its own and the store starts empty.
 * The other tests cover storage that refuses reads or writes, two tabs over the same texts, and
 * clearing saved progress on request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/prefs/browser_preference_store.h"
#include "tests/engine/prefs/fake_page_storage.h"

namespace {

using engine::BrowserPreferenceStore;
using engine::LogLevel;
using engine::PreferenceStore;
using test_support::FakePageStorage;

constexpr std::string_view kKey = BrowserPreferenceStore::kStorageKey;

// One page load over the storage `texts` shared by every load; the test keeps a handle on the storage
// object to end frames, hide the page and make the storage fail.
// `room-runner:prefs.corrupt-YYYYMMDDTHHMMSSZ`.
bool IsAsideKey(std::string_view key) {
    // A stamp has 16 characters: 8 digits, a T, 6 digits and a Z. The length is checked first, so
    // the fixed positions read below exist.
    constexpr std::string_view prefix = "room-runner:prefs.corrupt-";
    if (!key.starts_with(prefix) || key.size() != prefix.size() + 16) {
        return false;
    }
    const std::string_view stamp = key.substr(prefix.size());
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    return digits(stamp.substr(0, 8)) && stamp[8] == 'T' && digits(stamp.substr(9, 6)) && stamp[15] == 'Z';
}

class BrowserStore : public ::testing::Test {
protected:
    // The failures are set before Open, because opening already reads and then tries a write.
    std::unique_ptr<PreferenceStore> Load(bool failReads = false, bool failWrites = false) {
        auto storage = std::make_unique<FakePageStorage>(texts_);
        storage->failReads = failReads;
        storage->failWrites = failWrites;
        // Taken before the storage is moved into the store. It owns nothing and moves on with each
        // load, so a test with two pages has to keep the first pointer itself.
        page_ = storage.get();
        return BrowserPreferenceStore::Open(std::move(storage));
    }
    // The texts set aside, by key.
    FakePageStorage::Texts Aside() const {
        FakePageStorage::Texts aside;
        for (const auto& [key, text] : *texts_) {
            if (key != kKey) {
                aside.emplace(key, text);
            }
        }
        return aside;
    }
    // The marker tells a key that is missing from one that holds an empty object.
    std::string Saved() const { return texts_->contains(kKey) ? texts_->at(std::string(kKey)) : "<none>"; }
    void Store(std::string text) { (*texts_)[std::string(kKey)] = std::move(text); }

    // Shared with each fake storage, so the texts stay when a store and its page go away, as they
    // do across a reload.
    std::shared_ptr<FakePageStorage::Texts> texts_ = std::make_shared<FakePageStorage::Texts>();
    FakePageStorage* page_ = nullptr;  // the storage of the store last loaded
};

TEST_F(BrowserStore, SavesOneJsonObjectOncePerFrameAndWhenThePageIsHidden) {
    auto store = Load();
    EXPECT_EQ(Saved(), "{}") << "opening checks that the storage takes a write";
    ASSERT_TRUE(store->SetInt("Level", 2));
    ASSERT_TRUE(store->SetString("Name", "Ann \"A\""));
    ASSERT_TRUE(store->SetInt("Sound", 1));
    // Three values were set, but only the first change of the frame asks for a flush.
    EXPECT_EQ(page_->flushesAsked, 1) << "the writes of one frame are saved together";
    EXPECT_EQ(Saved(), "{}") << "no write waits for the storage";
    page_->EndFrame();
    EXPECT_EQ(Saved(), R"({"Level":2,"Name":"Ann \"A\"","Sound":1})");

    ASSERT_TRUE(store->DeleteKey("Sound"));
    store->Sync();
    EXPECT_EQ(Saved(), R"({"Level":2,"Name":"Ann \"A\""})") << "Sync saves at once";

    ASSERT_TRUE(store->SetInt("Level", 3));
    page_->HidePage();
    EXPECT_EQ(Saved(), R"({"Level":3,"Name":"Ann \"A\""})") << "a hidden or left page saves at once";

    // A reload does not close the store: what reached the storage is what the next page finds.
    ASSERT_TRUE(store->DeleteAll());
    // The deletion is saved in one frame and the new level in the next, so the second save must
    // not bring the deleted name back.
    page_->EndFrame();
    ASSERT_TRUE(store->SetInt("Level", 4));
    page_->HidePage();
    const auto reloaded = Load();
    EXPECT_EQ(reloaded->GetInt("Level", 1), 4);
    EXPECT_FALSE(reloaded->HasKey("Name"));
}

TEST_F(BrowserStore, AnUnreadableTextIsSetAsideAndTheGameStartsFromDefaults) {
    // Covers broken syntax, JSON that is no object, values that are neither whole numbers nor
    // texts, numbers one past either end of a 32-bit int, text after the object, and a key that is
    // not UTF-8. One bad value spoils the whole text: no entry is taken from it.
    const std::string_view unreadable[] = {
        "",
        "{\"Level\": 2",
        "not json",
        "[1, 2]",
        "\"Level\"",
        "null",
        "{\"Level\": 1.5}",
        "{\"Level\": true}",
        "{\"Level\": null}",
        "{\"Level\": [2]}",
        "{\"Level\": 2147483648}",
        "{\"Level\": -2147483649}",
        "{\"Level\": 2} trailing",
        "{\"Na\xffme\": \"x\"}",
    };
    for (const std::string_view text : unreadable) {
        texts_->clear();
        Store(std::string(text));
        // Starts before the load, since the warning comes while the store opens.
        engine::LogCapture log;
        const auto store = Load();
        EXPECT_TRUE(store->Entries().empty()) << text;
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // line begins.
        EXPECT_EQ(log.Lines()[0].text.rfind("Saved preferences could not be read (", 0), 0u)
            << log.Lines()[0].text;
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_TRUE(IsAsideKey(aside.begin()->first)) << aside.begin()->first;
        EXPECT_EQ(aside.begin()->second, text) << "the text is kept exactly";
        EXPECT_NE(log.Lines()[0].text.find("moved them to " + aside.begin()->first), std::string::npos);
        EXPECT_EQ(Saved(), "{}");
    }

    // A second unreadable text within the same second does not overwrite the first copy.
    texts_->clear();
    Store("first");
    // The store is dropped at once; what counts is that opening it moved the text aside and left
    // the key free for the next one.
    Load();
    Store("second");
    engine::LogCapture log;
    Load();
    const auto aside = Aside();
    // Two entries show that the second copy got a key of its own. It is expected after the first,
    // so its key also has to sort later.
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(aside.begin()->second, "first");
    EXPECT_EQ(std::next(aside.begin())->second, "second");
}

TEST_F(BrowserStore, ReadsTheValuesItSavesAndTheLimitsOfAnInt) {
    Store(R"({"Max": 2147483647, "Min": -2147483648, "Name": "x", "Empty": ""})");
    engine::LogCapture log;
    const auto store = Load();
    using Values = BrowserPreferenceStore::Values;
    // The lowest int is written as a difference because 2147483648 does not fit an int before the
    // minus sign applies.
    EXPECT_EQ(store->Entries(), (Values{{"Empty", std::string()},
                                        {"Max", 2147483647},
                                        {"Min", -2147483647 - 1},
                                        {"Name", std::string("x")}}));
    EXPECT_TRUE(log.Lines().empty());
}

// Each block has its own log and goes on with the texts the one before left, unless it stores new
// ones.
TEST_F(BrowserStore, AStorageThatFailsKeepsTheGameGoingAndLosesNothingStored) {
    Store(R"({"Level": 5})");
    {
        engine::LogCapture log;
        const auto store = Load(/*failReads=*/true);
        EXPECT_TRUE(store->Entries().empty());
        EXPECT_TRUE(store->SetInt("Level", 1)) << "kept in memory";
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "Preferences are kept in memory only and will not be saved: "
                                 "the browser's storage cannot be read (SecurityError: "
                                 "access is denied)"));
    }
    {
        engine::LogCapture log;
        // The 5 read here also shows that the load before, which could not read, did not save its
        // level 1 over it.
        const auto store = Load(/*failReads=*/false, /*failWrites=*/true);
        EXPECT_EQ(store->GetInt("Level", 1), 5) << "the saved values are used";
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "Preferences cannot be saved in this browser "
                                 "(QuotaExceededError: the quota has been exceeded); the "
                                 "saved values are used, but changes will not be kept"));
    }
    {
        // Unreadable and impossible to set aside: left where it is rather than saved over.
        Store("garbage");
        engine::LogCapture log;
        const auto store = Load(/*failReads=*/false, /*failWrites=*/true);
        ASSERT_TRUE(store->SetInt("Level", 1));
        // The set above adds no second warning: the one line covers both the unreadable text and
        // the failed move.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text.rfind("Saved preferences could not be read (", 0), 0u);
        EXPECT_NE(log.Lines()[0].text.find("cannot be moved aside"), std::string::npos);
        EXPECT_EQ(Saved(), "garbage");
    }
    {
        // A save that fails later is reported once and tried again until it goes through.
        Store("{}");
        engine::LogCapture log;
        const auto store = Load();
        // Set only after opening, so the trial write went through and the store believes it can
        // save.
        page_->failWrites = true;
        ASSERT_TRUE(store->SetInt("Level", 2));
        page_->EndFrame();
        ASSERT_TRUE(store->SetInt("Level", 3));
        page_->EndFrame();
        // Two frames failed, but the warning came once.
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            "Preferences could not be saved (QuotaExceededError: the quota "
                            "has been exceeded); trying again at the next change"),
                  1);
        page_->failWrites = false;
        // No value changes after the storage recovers, so the level of 3 gets out only because the
        // failed change is still waiting.
        page_->HidePage();
        EXPECT_EQ(Saved(), R"({"Level":3})");
    }
}

TEST_F(BrowserStore, RefusesKeysAndTextsThatAreNotUtf8) {
    auto store = Load();
    engine::LogCapture log;
    // The first text ends after the lead byte of a two-byte character; the second holds bytes that
    // never occur in UTF-8.
    EXPECT_FALSE(store->SetInt("Lev\xc3", 1));
    EXPECT_FALSE(store->SetString("Name", "\xff\xfe"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Preference \"Name\" cannot be stored: keys and texts must be UTF-8"));
    EXPECT_TRUE(store->Entries().empty());
    // A refused value is no change, so there is nothing to flush.
    EXPECT_EQ(page_->flushesAsked, 0);
}

// Two tabs of the game: one opened early at level 1 that only changes a setting, one that plays on. The
// early tab's saves keep the other's progress: a tab writes only what it changed.
TEST_F(BrowserStore, ATabSavesOnlyWhatItChangedOverWhatAnotherTabSaved) {
    Store(R"({"Level": 1, "BuyDoorNumber": 1, "soundIsOn": 1})");
    auto early = Load();
    // Kept because the next load points page_ at the other tab's storage. Both tabs read level 1
    // before either of them writes.
    FakePageStorage* earlyPage = page_;
    auto playing = Load();
    ASSERT_TRUE(playing->SetInt("Level", 5));
    ASSERT_TRUE(playing->SetInt("Lamp", 1));
    page_->EndFrame();

    ASSERT_TRUE(early->SetInt("soundIsOn", 0));
    ASSERT_TRUE(early->DeleteKey("BuyDoorNumber"));
    earlyPage->EndFrame();
    // The early tab lays its two changes over the text found now: level 5 and the lamp stay, the
    // sound turns 0 and the door goes. Writing all it holds would have put level 1 back.
    EXPECT_EQ(Saved(), R"({"Lamp":1,"Level":5,"soundIsOn":0})");
    EXPECT_EQ(early->GetInt("Level", 1), 1) << "a running tab keeps the values it read";

    ASSERT_TRUE(playing->SetInt("Level", 6));
    page_->HidePage();
    // In its own memory the playing tab still has the sound on and the door key, but since its
    // last save it changed only the level.
    EXPECT_EQ(Saved(), R"({"Lamp":1,"Level":6,"soundIsOn":0})") << "nor does the playing tab undo the other";

    ASSERT_TRUE(early->DeleteAll());
    ASSERT_TRUE(early->SetInt("Level", 2));
    earlyPage->EndFrame();
    // The lamp goes too, although this tab never read it: deleting all clears whatever the storage
    // holds, then the new level is put in.
    EXPECT_EQ(Saved(), R"({"Level":2})") << "deleting every key is a change of its own";

    // Spoiled since: set aside, and what this tab holds is saved whole.
    Store("spoiled");
    engine::LogCapture log;
    ASSERT_TRUE(early->SetInt("soundIsOn", 1));
    earlyPage->EndFrame();
    // Only the sound changed since the last save, yet the level is written as well, since there is
    // no readable text left to lay the change over.
    EXPECT_EQ(Saved(), R"({"Level":2,"soundIsOn":1})");
    ASSERT_EQ(Aside().size(), 1u);
    EXPECT_EQ(Aside().begin()->second, "spoiled");
}

// Texts nested far deeper than the saved object ever is are refused before they are parsed (a parser's
// recursion would overflow the page's stack) and set aside like any unreadable text; brackets inside
// a string are no nesting.
TEST_F(BrowserStore, DeeplyNestedTextsAreSetAsideWithoutBeingParsed) {
    // Repeats the opening text, then the closing one, with nothing in between.
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += open;
        }
        for (int i = 0; i < depth; ++i) {
            text += close;
        }
        return text;
    };
    const std::string deep[] = {
        nested(100000, "[", "]"),
        R"({"Level": )" + nested(10000, "[", "]") + "}",
        nested(10000, R"({"a":)", "}"),
        R"({"Level": )" + nested(65, "[", "]") + "}",
    };
    for (const std::string& text : deep) {
        texts_->clear();
        Store(text);
        engine::LogCapture log;
        const auto store = Load();
        EXPECT_TRUE(store->Entries().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("nested deeper than 64 levels"), std::string::npos)
            << log.Lines()[0].text;
        ASSERT_EQ(Aside().size(), 1u);
        // Compared as a plain bool, so a failure does not print texts of up to 200000 characters.
        EXPECT_TRUE(Aside().begin()->second == text);
        EXPECT_EQ(Saved(), "{}");
    }
    texts_->clear();
    // Read back whole, so the check of the depth has to know where a string begins and ends.
    Store(R"({"Name": ")" + std::string(20000, '[') + R"("})");
    engine::LogCapture log;
    EXPECT_EQ(Load()->GetString("Name", ""), std::string(20000, '['));
    EXPECT_TRUE(log.Lines().empty());
}

// An unreadable text too large for a second copy within the storage's quota: its first 64 KiB are kept
// aside, named with its size, and the game has a store that saves again (not memory for good).
TEST_F(BrowserStore, AnUnreadableTextTooLargeToCopyKeepsItsHeadAsideAndTheStoreWorks) {
    // The text takes 4,700,019 bytes. A full copy beside it would need about 9.4 million against
    // the quota of 5,242,880 set below, but the text and a head of 65,536 come to 4,765,555 and
    // fit.
    const std::string huge = "{\"Level\": 3, \"x\": \"" + std::string(4'700'000, 'x');  // never closed
    Store(huge);
    {
        engine::LogCapture log;
        auto storage = std::make_unique<FakePageStorage>(texts_);
        // Set before Open, which has to meet the quota while it moves the text; Load() has no way
        // to pass one.
        storage->quota = 5 << 20;
        page_ = storage.get();
        auto store = BrowserPreferenceStore::Open(std::move(storage));
        // Open can also hand back a store that lives in memory only, and that one would pass the
        // reads and writes below until the save is checked.
        ASSERT_NE(dynamic_cast<BrowserPreferenceStore*>(store.get()), nullptr) << "a store that saves";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("at " + std::to_string(huge.size()) + " bytes"), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("kept their first 65536 bytes in room-runner:prefs.corrupt-"),
                  std::string::npos)
            << log.Lines()[0].text;
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(aside.begin()->second == huge.substr(0, 65536));
        ASSERT_TRUE(store->SetInt("Level", 2));
        page_->EndFrame();
        EXPECT_EQ(Saved(), R"({"Level":2})");
    }
    // Runs after the first store is gone and without a quota, so the level can come only from the
    // saved text.
    EXPECT_EQ(Load()->GetInt("Level", 1), 2) << "the next session saves too";
}

TEST_F(BrowserStore, AFreshStartSetsTheSavedProgressAside) {
    Store(R"({"Level": 7, "RoomNumber": 3, "Lamp": 1})");
    {
        FakePageStorage storage(texts_);
        // Works on the storage alone, with no store open that could save its values back
        // afterwards.
        EXPECT_TRUE(BrowserPreferenceStore::SetAside(storage));
    }
    // The key is removed, not reset to an empty object as it is after an unreadable text.
    EXPECT_EQ(Saved(), "<none>");
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside.begin()->first.starts_with("room-runner:prefs.before-fresh-"));
    EXPECT_EQ(aside.begin()->second, R"({"Level": 7, "RoomNumber": 3, "Lamp": 1})");
    EXPECT_EQ(Load()->GetInt("Level", 1), 1);

    // Nothing to set aside; and a storage that takes no writes leaves the progress where it is.
    FakePageStorage empty(std::make_shared<FakePageStorage::Texts>());
    EXPECT_TRUE(BrowserPreferenceStore::SetAside(empty));
    Store(R"({"Level": 4})");
    FakePageStorage full(texts_);
    full.failWrites = true;
    engine::LogCapture log;
    // When the copy cannot be written the original must stay, so the caller gets false, the level
    // of 4 is still there and one line is logged.
    EXPECT_FALSE(BrowserPreferenceStore::SetAside(full));
    EXPECT_EQ(Saved(), R"({"Level": 4})");
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace

/*
 * Exercises BindableProperty through handlers that write their calls into a journal of strings. A
 * test registers Watcher bindings or lambdas, assigns with SetValue, then compares the journal and
 * Value() with what it expects. A Watcher holds plain pointers to its property and journal, and
 * the property is given a binding to the Watcher, so all three must stay alive while assignments
 * are made. Take() empties the fixture's journal, which lets the next expectation cover only newer
 * calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/core/bindable_property.h"

namespace {

using ::testing::ElementsAre;
using VELL_KIT::VellFramework::BindableProperty;

// A change handler that notes each call as "<tag>:<old>-><new>(<Value() during the call>)" and answers
// with `accept`.
struct Watcher {
    BindableProperty<int>* property;
    std::vector<std::string>* journal;
    std::string tag;
    bool accept = true;

    bool OnChange(int oldValue, int newValue) {
        journal->push_back(tag + ":" + std::to_string(oldValue) + "->" + std::to_string(newValue) + "(" +
                           std::to_string(property->Value()) + ")");
        return accept;
    }
    // Binds this object by its address: two calls on one Watcher give equal handlers, so a test
    // can unregister with a freshly made one. A copied Watcher would count as a different handler.
    BindableProperty<int>::ChangeHandler Handler() { return {this, &Watcher::OnChange}; }
};

class Bindable : public ::testing::Test {
protected:
    Watcher MakeWatcher(const std::string& tag, bool accept = true) {
        return Watcher{&property, &journal, tag, accept};
    }
    // Hands over the notes and leaves an empty journal behind in one step.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    BindableProperty<int> property;
    std::vector<std::string> journal;
};

TEST_F(Bindable, EqualValueIsSilentAndNoHandlerMeansStored) {
    Watcher watcher = MakeWatcher("w");
    property.SetValue(5);
    EXPECT_EQ(property.Value(), 5);

    property.RegisterOnValueChange(watcher.Handler());
    property.RegisterOnValueChange({});  // not added
    property.SetValue(5);
    EXPECT_TRUE(Take().empty());

    // A new int property already holds 0, so assigning 0 is no change and the watcher stays
    // silent.
    BindableProperty<int> fresh;
    fresh.RegisterOnValueChange(watcher.Handler());
    fresh.SetValue(0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Bindable, TheLastHandlerDecides) {
    struct Case {
        bool firstAccepts;
        bool lastAccepts;
        int stored;
    };
    // Only the last answer counts: {false, true} stores 1 although the first handler refused, and
    // {true, false} keeps 0 although the first accepted.
    for (const Case& c : {Case{false, true, 1}, Case{true, false, 0}, Case{false, false, 0}}) {
        BindableProperty<int> money;
        std::vector<std::string> calls;
        Watcher first{&money, &calls, "first", c.firstAccepts};
        Watcher last{&money, &calls, "last", c.lastAccepts};
        money.RegisterOnValueChange(first.Handler());
        money.RegisterOnValueChange(last.Handler());
        money.SetValue(1);
        EXPECT_EQ(money.Value(), c.stored) << c.firstAccepts << c.lastAccepts;
        // Both run with the old value still readable.
        EXPECT_THAT(calls, ElementsAre("first:0->1(0)", "last:0->1(0)"));
    }
}

TEST_F(Bindable, RegisteredTwiceRunsTwiceUntilOneIsRemoved) {
    Watcher watcher = MakeWatcher("w");
    Watcher stranger = MakeWatcher("stranger");
    property.UnRegisterOnValueChange(watcher.Handler());  // nothing registered yet: nothing happens
    property.RegisterOnValueChange(watcher.Handler());
    property.RegisterOnValueChange(watcher.Handler());
    property.SetValue(1);
    EXPECT_THAT(Take(), ElementsAre("w:0->1(0)", "w:0->1(0)"));

    // The stranger writes to the same journal but is another object, so its handler matches no
    // entry. Both registrations of the watcher are still there for the next line, which takes away
    // one of them.
    property.UnRegisterOnValueChange(stranger.Handler());
    property.UnRegisterOnValueChange(watcher.Handler());
    property.SetValue(2);
    EXPECT_THAT(Take(), ElementsAre("w:1->2(1)"));
}

TEST_F(Bindable, ChangesMadeByHandlersHoldFromTheNextAssignment) {
    Watcher removed = MakeWatcher("removed");
    Watcher refusing = MakeWatcher("refusing", false);
    // Edits the handler list in the middle of an assignment. On its second run there is no
    // `removed` left to take out, and the extra `refusing` it adds would first run on a third
    // assignment.
    property.RegisterOnValueChange([&](int, int) {
        journal.push_back("editor");
        property.UnRegisterOnValueChange(removed.Handler());
        property.RegisterOnValueChange(refusing.Handler());
        return true;
    });
    property.RegisterOnValueChange(removed.Handler());

    property.SetValue(1);  // `removed` still runs and accepts; `refusing` does not run yet
    EXPECT_EQ(property.Value(), 1);
    EXPECT_THAT(Take(), ElementsAre("editor", "removed:0->1(0)"));

    property.SetValue(2);  // now `refusing` is last
    // The refusal of `refusing` keeps the value at 1, although the editor before it returned true.
    EXPECT_EQ(property.Value(), 1);
    EXPECT_THAT(Take(), ElementsAre("editor", "refusing:1->2(1)"));
}

TEST(BindableShared, WorksForReferenceTypes) {
    using Text = std::shared_ptr<std::string>;
    BindableProperty<Text> holder;
    const Text text = std::make_shared<std::string>("sofa");
    int calls = 0;
    // Answers true only for the step from null to `text`, so the stored value below also proves
    // which old and new references were passed.
    holder.RegisterOnValueChange([&](const Text& oldValue, const Text& newValue) {
        ++calls;
        return oldValue == nullptr && newValue == text;
    });
    holder.SetValue(text);
    holder.SetValue(text);  // the same reference again: silent
    EXPECT_EQ(holder.Value(), text);
    EXPECT_EQ(calls, 1);
}

}  // namespace

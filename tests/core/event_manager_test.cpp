/*
 * Tests the EventManager bus, which passes an event to the handlers registered under its type, and
 * the handles that undo a registration. Register returns a handle; a registration ends when its
 * handle is used, when an equal binding is passed to the bus, or when a scene object the handle is
 * tied to is destroyed. The bus is one shared instance, and the handlers here point at locals and
 * at the fixture, so the fixture disposes of the bus before each test to keep dead handlers from
 * being called by the next one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "src/core/event_manager.h"
#include "src/core/game_over.h"
#include "src/core/mono_singleton.h"
#include "src/core/un_register_on_destroy_trigger.h"
#include "tests/support/app_fixture.h"

namespace {

using ::testing::ElementsAre;
using VellFramework::EventManager;
using VellFramework::IUnRegister;
using VellFramework::TypeEventSystemUnRegister;
using VellFramework::UnRegisterExtension;
using VellFramework::UnRegisterOnDestroyTrigger;

struct Ping {
    int value = 0;
};
struct Unheard {};
struct BaseEvent {
    std::string from = "base";
};
// Writes into the inherited field, so a handler that sees the object as a BaseEvent still reads
// "derived".
struct DerivedEvent : BaseEvent {
    DerivedEvent() { from = "derived"; }
};
// Numbers every instance, so a handler can tell which object it was given.
struct Numbered {
    // Lives as long as the test program and is not reset, so a test must compare with the count it
    // found and not with fixed numbers.
    static inline int made = 0;
    int serial = ++made;
};

// Writes every event it receives, as "<tag>:<value>", into a shared journal.
struct Listener {
    std::vector<std::string>* journal;
    std::string tag;
    void OnPing(const Ping& e) { journal->push_back(tag + ":" + std::to_string(e.value)); }
};

class EventBus : public test_support::AppFixture {
protected:
    void SetUp() override {
        VellFramework::MonoSingletonRegistry::ResetAll();
        EventManager::VInstance()->Dispose();  // every test starts on an empty bus
        // Read again after Dispose, so the pointer names the instance that is current for this
        // test.
        bus = EventManager::VInstance();
    }

    Listener MakeListener(const std::string& tag) { return Listener{&journal, tag}; }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    EventManager* bus = nullptr;
    std::vector<std::string> journal;
};

TEST_F(EventBus, SendingAnUnheardTypeDoesNothing) {
    // Captures the log to show that a send nobody listens to is not even reported, whether the
    // event is passed in or made by the bus.
    engine::LogCapture log;
    bus->Send<Unheard>();
    bus->Send(Unheard{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventBus, HandlersRunInOrderAndEachRegistrationCounts) {
    Listener first = MakeListener("first");
    Listener second = MakeListener("second");
    // Only this handle is kept. The third registration below has an equal binding, which makes it
    // possible to see which of the two a handle takes away.
    const auto firstHandle = bus->Register<Ping>({&first, &Listener::OnPing});
    bus->Register<Ping>({&second, &Listener::OnPing});
    bus->Register<Ping>({&first, &Listener::OnPing});

    bus->Send(Ping{1});
    EXPECT_THAT(Take(), ElementsAre("first:1", "second:1", "first:1"));

    firstHandle->UnRegister();  // an equal binding: the latest registration goes
    bus->Send(Ping{2});
    // The order shows which entry went: from first, second, first the last one is gone. Losing the
    // first entry would have given second:2 before first:2.
    EXPECT_THAT(Take(), ElementsAre("first:2", "second:2"));

    bus->UnRegister<Ping>({&first, &Listener::OnPing});
    bus->UnRegister<Ping>({&second, &Listener::OnPing});
    bus->UnRegister<Ping>({&second, &Listener::OnPing});  // no longer there: nothing changes
    bus->Send(Ping{3});
    EXPECT_TRUE(Take().empty());
}

// Handlers are looked up by the type named in the call, not by the type of the object. One derived
// object sent under both names reaches a different handler each time, and neither send reaches
// both.
TEST_F(EventBus, TheTypeArgumentIsTheKey) {
    std::vector<std::string> seen;
    bus->Register<BaseEvent>([&](const BaseEvent& e) { seen.push_back("base handler got " + e.from); });
    bus->Register<DerivedEvent>(
        [&](const DerivedEvent& e) { seen.push_back("derived handler got " + e.from); });

    const DerivedEvent derived;
    bus->Send<DerivedEvent>(derived);
    bus->Send<BaseEvent>(derived);
    // Makes a plain BaseEvent, so the text is "base" this time.
    bus->Send<BaseEvent>();
    EXPECT_THAT(seen, ElementsAre("derived handler got derived", "base handler got derived",
                                  "base handler got base"));
}

TEST_F(EventBus, ChangesDuringASendHoldFromTheNextSend) {
    Listener removed = MakeListener("removed");
    Listener added = MakeListener("added");
    // Declared before the registration because the lambda reads it through a reference. That works
    // as Register has returned and filled it in before the first send runs the lambda.
    std::shared_ptr<IUnRegister> self;
    self = bus->Register<Ping>([&](const Ping& e) {
        journal.push_back("self:" + std::to_string(e.value));
        self->UnRegister();
        bus->UnRegister<Ping>({&removed, &Listener::OnPing});
        bus->Register<Ping>({&added, &Listener::OnPing});
    });
    bus->Register<Ping>({&removed, &Listener::OnPing});

    bus->Send(Ping{1});
    // The running send still reaches `removed` and does not yet reach `added`. From the next send
    // on only `added` is left, since the first handler also took itself out.
    EXPECT_THAT(Take(), ElementsAre("self:1", "removed:1"));
    bus->Send(Ping{2});
    EXPECT_THAT(Take(), ElementsAre("added:2"));
}

TEST_F(EventBus, SendWithoutAnEventMakesAFreshOneEachTime) {
    std::vector<int> serials;
    std::vector<const Numbered*> objects;
    // Keeps the serial number and the address of the event it is given; registered twice, it notes
    // two entries for each send.
    const auto note = [&](const Numbered& e) {
        serials.push_back(e.serial);
        objects.push_back(&e);
    };
    bus->Register<Numbered>(note);
    bus->Register<Numbered>(note);
    // Read after registering and right before the sends, so the difference counts only the events
    // that the sends make.
    const int before = Numbered::made;
    bus->Send<Numbered>();
    bus->Send<Numbered>();
    EXPECT_THAT(serials, ElementsAre(before + 1, before + 1, before + 2, before + 2));
    // The events no longer exist here, so their addresses are compared but must not be followed.
    EXPECT_EQ(objects[0], objects[1]);  // one object per send, shared by its handlers
}

TEST_F(EventBus, UsedHandleIsEmptyAndUsingItAgainChangesNothing) {
    Listener listener = MakeListener("l");
    const auto handle = bus->Register<Ping>({&listener, &Listener::OnPing});
    bus->Register<Ping>({&listener, &Listener::OnPing});
    // The cast is to a reference, so a handle of another class would throw std::bad_cast and fail
    // the test instead of giving a null pointer.
    auto& typed = dynamic_cast<TypeEventSystemUnRegister<Ping>&>(*handle);
    EXPECT_EQ(typed.TypeEventSystem(), bus);

    handle->UnRegister();
    handle->UnRegister();  // must not take the other, equal registration
    // A used handle has let go of both the bus and the handler, which is why the second UnRegister
    // finds nothing to undo.
    EXPECT_EQ(typed.TypeEventSystem(), nullptr);
    EXPECT_FALSE(typed.OnEvent());
    bus->Send(Ping{7});
    EXPECT_THAT(Take(), ElementsAre("l:7"));
}

TEST_F(EventBus, LambdaHandlerIsUndoneOnlyThroughItsHandle) {
    int calls = 0;
    const auto handler = [&](const GameOver&) { ++calls; };
    const auto handle = bus->Register<GameOver>(handler);
    bus->UnRegister<GameOver>(handler);  // a new delegate of the same lambda is another handler
    bus->Send<GameOver>();
    handle->UnRegister();
    bus->Send<GameOver>();
    // The first send counts once and the second finds no handler. If the bus had taken the second
    // delegate for the same handler, the count would be 0.
    EXPECT_EQ(calls, 1);
}

TEST_F(EventBus, FailingHandlerStopsTheSendAndReachesTheSender) {
    Listener after = MakeListener("after");
    // Registered ahead of `after`, so the exception leaves Send before the second handler gets its
    // turn. The bus stays usable: once the failing handler is undone, the next send reaches
    // `after`.
    const auto failing = bus->Register<Ping>([](const Ping&) { throw std::runtime_error("broken"); });
    bus->Register<Ping>({&after, &Listener::OnPing});

    EXPECT_THROW(bus->Send(Ping{1}), std::runtime_error);
    EXPECT_TRUE(Take().empty());
    failing->UnRegister();
    bus->Send(Ping{2});
    EXPECT_THAT(Take(), ElementsAre("after:2"));
}

// Three equal registrations make a handle that is undone twice visible, because it would take away
// the one that should stay.
TEST_F(EventBus, ObjectTriggerUndoesEachTiedHandleOnce) {
    Listener listener = MakeListener("l");
    const auto tiedTwice = bus->Register<Ping>({&listener, &Listener::OnPing});
    const auto undoneByHand = bus->Register<Ping>({&listener, &Listener::OnPing});
    bus->Register<Ping>({&listener, &Listener::OnPing});  // stays

    engine::SceneObject& holder = Scene().CreateObject("Holder");
    UnRegisterExtension::UnRegisterWhenGameObjectDestroyed(tiedTwice, holder);
    UnRegisterExtension::UnRegisterWhenGameObjectDestroyed(tiedTwice, holder);
    UnRegisterExtension::UnRegisterWhenGameObjectDestroyed(undoneByHand, holder);
    // The three ties share one trigger component on the object.
    EXPECT_EQ(holder.GetComponents<UnRegisterOnDestroyTrigger>().size(), 1u);

    undoneByHand->UnRegister();
    bus->Send(Ping{1});
    EXPECT_THAT(Take(), ElementsAre("l:1", "l:1"));

    // Two registrations are left here. The destruction undoes tiedTwice once, its second tie and
    // the handle used by hand change nothing, and so one registration answers the last send.
    engine::Destroy(holder);
    // A frame is run before the check so that the requested destruction has been carried out.
    StepFrames(1);
    bus->Send(Ping{2});
    EXPECT_THAT(Take(), ElementsAre("l:2"));
}

TEST_F(EventBus, ObjectDestroyedWhileInactiveStillUndoesItsHandles) {
    Listener listener = MakeListener("l");
    engine::SceneObject& holder = Scene().CreateObject("Sleeper");
    // Switched off before the handle is tied, so the trigger is added to an object that is already
    // inactive and is never switched on again.
    holder.SetActive(false);
    UnRegisterExtension::UnRegisterWhenGameObjectDestroyed(
        bus->Register<Ping>({&listener, &Listener::OnPing}), holder);
    engine::Destroy(holder);
    StepFrames(1);
    bus->Send(Ping{1});
    EXPECT_TRUE(Take().empty());
}

}  // namespace

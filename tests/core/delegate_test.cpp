/*
 * Checks Delegate, a callable that can be compared, and DelegateList, which runs its entries in
 * the order they were added. Comparison is what lets a list find the entry to remove: a bound
 * method is equal by object and method, a free function by its address, and a delegate made from a
 * lambda only to its own copies. The list tests add handlers that write tags into a journal, then
 * read the order of the calls from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/core/delegate.h"
#include "src/core/delegate_list.h"

namespace {

using ::testing::ElementsAre;
using VellFramework::Delegate;
using VellFramework::DelegateList;

using Call = Delegate<int(int)>;

// The methods give results that cannot be confused, so a returned number tells which one ran:
// Scaled(2) is 20, Offset(1) is 101, and Sides is 0 here but 4 in Square.
struct Shape {
    virtual ~Shape() = default;
    virtual int Sides(int) { return 0; }
    int Scaled(int x) { return x * 10; }
    int Offset(int x) const { return x + 100; }
};

struct Square : Shape {
    int Sides(int) override { return 4; }
};

int Twice(int x) {
    return 2 * x;
}
int Thrice(int x) {
    return 3 * x;
}

TEST(Delegate, IdentityFollowsTargetAndFunction) {
    Square a;
    Square b;
    const auto lambda = [](int x) { return x; };
    // Wrapped once, so both sides of the copy case below come from this one delegate. The case
    // after it wraps the lambda twice and expects the two to differ.
    const Call fromLambda(lambda);
    struct Case {
        std::string what;
        Call left;
        Call right;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same method, same object", {&a, &Shape::Scaled}, {&a, &Shape::Scaled}, true},
        {"same method, other object", {&a, &Shape::Scaled}, {&b, &Shape::Scaled}, false},
        {"other method, same object", {&a, &Shape::Scaled}, {&a, &Shape::Sides}, false},
        {"bound through the base", {&a, &Shape::Scaled}, {static_cast<Shape*>(&a), &Shape::Scaled}, true},
        {"const method", {&a, &Shape::Offset}, {&a, &Shape::Offset}, true},
        {"same free function", {&Twice}, {Twice}, true},
        {"other free function", {&Twice}, {&Thrice}, false},
        {"copy of a lambda delegate", fromLambda, fromLambda, true},
        {"two delegates of one lambda", {lambda}, {lambda}, false},
        {"empty and empty", {}, {}, true},
        {"empty and a function", {}, {&Twice}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
    }
}

TEST(Delegate, CallsEachForm) {
    Square square;
    const Shape& constShape = square;
    int calls = 0;
    EXPECT_EQ(Call(&square, &Shape::Sides)(0), 4);  // virtual dispatch is kept
    EXPECT_EQ(Call(&square, &Shape::Scaled)(2), 20);
    // The pointer here is to a const Shape, which only a const method can be bound to.
    EXPECT_EQ(Call(&constShape, &Shape::Offset)(1), 101);
    EXPECT_EQ(Call(&Thrice)(2), 6);

    // The counter is captured by reference and grows with each run through either delegate: 10 +
    // 1, then 10 + 2.
    const Call counting([&calls](int x) { return x + ++calls; });
    const Call copy = counting;
    EXPECT_EQ(counting(10), 11);
    EXPECT_EQ(copy(10), 12);  // copies share the callable and its state
}

TEST(Delegate, EmptyIsFalseAndThrowsWhenCalled) {
    const Call empty;
    // The casts give the null pointers a type, which selects the function form here and the
    // object-and-method form below.
    const Call nullFunction(static_cast<Call::Function>(nullptr));
    const Call nullTarget(static_cast<Square*>(nullptr), &Shape::Scaled);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(nullFunction);
    EXPECT_FALSE(nullTarget);
    EXPECT_TRUE(Call(&Twice));
    EXPECT_THROW(empty(1), std::bad_function_call);
}

class DelegateListTest : public ::testing::Test {
protected:
    using List = DelegateList<void(int)>;

    // A handler that writes its tag into the journal.
    Delegate<void(int)> Tagged(const std::string& tag) {
        // Captures the fixture by pointer and the tag by value. Each call wraps a new lambda, so
        // two delegates with the same tag are unequal, and a test that wants to remove one must
        // keep it.
        return [this, tag](int) { journal.push_back(tag); };
    }

    std::vector<std::string> journal;
};

TEST_F(DelegateListTest, RemoveLastTakesTheLatestEqualEntry) {
    List list;
    const auto a = Tagged("a");
    const auto b = Tagged("b");
    list.Add(a);
    list.Add(b);
    list.Add(a);
    list.Add({});  // not added

    // The list is a, b, a at this point. Taking the latest leaves a, b; taking the first would
    // leave b, a, which the journal would show.
    EXPECT_TRUE(list.RemoveLast(a));
    EXPECT_FALSE(list.RemoveLast(Tagged("a")));  // equal only to its own copies
    list.Invoke(0);
    EXPECT_THAT(journal, ElementsAre("a", "b"));
    EXPECT_EQ(list.Count(), 2u);
}

TEST_F(DelegateListTest, CallGoesToTheHandlersPresentWhenItBegan) {
    List list;
    const auto b = Tagged("b");
    const auto late = Tagged("late");
    // Invoke(0) begins with a and b. This handler notes a0, turns the list into itself and `late`,
    // and the nested call notes a1 and late; then the outer call goes on to b. The depth test
    // keeps the nested call from nesting again.
    list.Add([&](int depth) {
        journal.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            list.RemoveLast(b);
            list.Add(late);
            list.Invoke(1);  // a nested call already sees the changes
        }
    });
    list.Add(b);

    list.Invoke(0);
    EXPECT_THAT(journal, ElementsAre("a0", "a1", "late", "b"));
    journal.clear();
    list.Invoke(2);
    EXPECT_THAT(journal, ElementsAre("a2", "late"));
}

TEST(DelegateListResult, LastHandlerGivesTheResult) {
    DelegateList<int(int)> list;
    // With no handler there is no result at all, which an empty optional keeps apart from a
    // handler that returned 0.
    EXPECT_FALSE(list.Invoke(1).has_value());
    list.Add(&Twice);
    list.Add(&Thrice);
    // Twice gives 10, which is dropped; Thrice runs last and gives 15.
    EXPECT_EQ(list.Invoke(5), 15);
}

}  // namespace

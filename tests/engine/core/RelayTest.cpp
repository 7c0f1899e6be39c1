/*
 * Exercises Relay through what its listeners record: who was called, in which order and how often.
 * The parameterised suite interprets short scripts of adds, removes and dispatches, while the
 * re-entrancy tests register lambdas that change or dispatch the relay from inside a call. The
 * last group mostly sends an int payload and checks what makes two listeners the same one. The
 * order expected throughout is permanent listeners newest first, then one-shots newest first.
 */
#include "engine/core/Relay.h"

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using eng::Relay;

// Records its calls into a shared log: upper-case letters for the first object, lower-case
// for the second, so scripts can tell "same method, other object" apart.
struct Listener {
    // Not owned; both listeners of a test point at the same string, which has to outlive every
    // dispatch.
    std::string* log;
    bool second;
    void A() { Put('A'); }
    void B() { Put('B'); }
    void C() { Put('C'); }
    void Put(char c) { log->push_back(second ? static_cast<char>(std::tolower(c)) : c); }
};

using Method = void (Listener::*)();

// One row of the table: a script and the state it must end in. The name becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct ScriptCase {
    const char* name;
    // Tokens: "+X" add, "*X" add once, "-X" remove, "0" remove all, "!" dispatch (logs "|").
    // X is A, B or C on the first object, a, b or c on the second.
    const char* script;
    const char* expectedLog;
    // Listeners still registered after the last token, with one-shots that have not fired yet
    // included.
    int expectedCount;
};

class RelayScript : public ::testing::TestWithParam<ScriptCase> {};

// Runs the script one token at a time. For "*A +B *C ! !" the first dispatch calls B, then the
// one-shots C and A, and the second calls B alone, giving "BCA|B|" and a count of 1.
TEST_P(RelayScript, FollowsTheOrderAndIdentityRules) {
    const ScriptCase& c = GetParam();
    std::string log;
    Listener first{&log, false}, second{&log, true};
    Relay<> relay;
    const std::string script = c.script;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char op = script[i];
        if (op == ' ') continue;
        if (op == '!') {
            relay.Dispatch();
            // Written after every dispatch, even one that called nobody, so "A||" reads as a
            // second dispatch that found no listener.
            log += '|';
            continue;
        }
        if (op == '0') {
            relay.RemoveAll();
            continue;
        }
        // Steps past the letter as well. Each of the three operators must be followed by A, B or C
        // in either case, because the letter indexes the method table without a check.
        const char letter = script[++i];
        Listener* target = std::isupper(static_cast<unsigned char>(letter)) ? &first : &second;
        const Method methods[] = {&Listener::A, &Listener::B, &Listener::C};
        // Case has already chosen the object, so it is folded away here: 'c' and 'C' both give
        // index 2.
        const Method method = methods[std::toupper(static_cast<unsigned char>(letter)) - 'A'];
        // The results of the calls are ignored; a refused add shows up as a missing letter in the
        // log and a lower count.
        if (op == '+') relay.AddListener(target, method);
        if (op == '*') relay.AddOnce(target, method);
        if (op == '-') relay.RemoveListener(target, method);
    }
    EXPECT_EQ(log, c.expectedLog);
    EXPECT_EQ(relay.Count(), c.expectedCount);
    EXPECT_EQ(relay.HasListeners(), c.expectedCount > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Relay, RelayScript,
    ::testing::Values(ScriptCase{"EmptyDispatchDoesNothing", "!", "|", 0},
                      ScriptCase{"PermanentNewestFirst", "+A +B +C !", "CBA|", 3},
                      ScriptCase{"OneShotsAfterPermanentsNewestFirstThenGone", "*A +B *C ! !", "BCA|B|", 1},
                      ScriptCase{"DuplicateRefused", "+A +A !", "A|", 1},
                      ScriptCase{"DuplicateOneShotRefused", "*A *A ! !", "A||", 0},
                      ScriptCase{"OneShotEqualToPermanentRefused", "+A *A ! !", "A|A|", 1},
                      ScriptCase{"SameMethodOnOtherObjectIsAnotherListener", "+A +a !", "aA|", 2},
                      ScriptCase{"RemoveTakesOnlyThatListener", "+A +B +C -B !", "CA|", 2},
                      ScriptCase{"RemoveOfAbsentListenerChangesNothing", "+A -B -a !", "A|", 1},
                      ScriptCase{"RemoveReachesOneShots", "*A -A !", "|", 0},
                      ScriptCase{"ReAddedListenerCountsAsNewest", "+A +B -A +A !", "AB|", 2},
                      ScriptCase{"RemoveAllTakesBothKinds", "+A *B 0 !", "|", 0}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Keyed callables let a test act on the relay from inside a dispatch.
constexpr Relay<>::Key kFirst = 1, kSecond = 2, kThird = 3;

// On the second dispatch N comes before P because it was added later, and O follows both because
// one-shots run after all permanent listeners, however recently they were added.
TEST(RelayReentrancy, ListenerAddedDuringDispatchWaitsForTheNextDispatch) {
    Relay<> relay;
    std::string log;
    // Only the address matters: it identifies the owner and its value is never read.
    int owner = 0;
    relay.AddListener(&owner, kFirst, [&] {
        log += 'P';
        relay.AddListener(&owner, kSecond, [&] { log += 'N'; });
        relay.AddOnce(&owner, kThird, [&] { log += 'O'; });
    });
    relay.Dispatch();
    EXPECT_EQ(log, "P"); // the one-shot pass runs after the adds, yet must not see them
    log.clear();
    relay.Dispatch();
    EXPECT_EQ(log, "NPO");
}

TEST(RelayReentrancy, ListenerMayRemoveItselfAndOthersWhileCalled) {
    Relay<> relay;
    std::string log;
    int owner = 0;
    relay.AddListener(&owner, kFirst, [&] { log += '1'; });
    relay.AddListener(&owner, kSecond, [&] { log += '2'; });
    relay.AddListener(&owner, kThird, [&] {
        log += '3';
        // The lambda goes on to use its captures after removing itself, so the relay has to keep
        // the callable alive until the call returns. kSecond is removed before its turn and is
        // skipped, leaving "31".
        relay.RemoveListener(&owner, kThird);
        relay.RemoveListener(&owner, kSecond);
    });
    relay.Dispatch();
    EXPECT_EQ(log, "31");
    EXPECT_EQ(relay.Count(), 1);
    log.clear();
    relay.Dispatch();
    EXPECT_EQ(log, "1");
}

// The newest listener runs first and clears everything, so neither the remaining permanent
// listener nor the pending one-shot pass may call anyone.
TEST(RelayReentrancy, RemoveAllDuringDispatchStopsTheRest) {
    Relay<> relay;
    std::string log;
    int owner = 0;
    relay.AddOnce(&owner, kFirst, [&] { log += 'O'; });
    relay.AddListener(&owner, kSecond, [&] { log += 'P'; });
    relay.AddListener(&owner, kThird, [&] {
        log += 'R';
        relay.RemoveAll();
    });
    relay.Dispatch();
    EXPECT_EQ(log, "R");
    EXPECT_FALSE(relay.HasListeners());
}

TEST(RelayReentrancy, NestedDispatchFromAOneShotDoesNotCallItTwice) {
    Relay<> relay;
    std::string log;
    int owner = 0;
    relay.AddListener(&owner, kFirst, [&] { log += 'P'; });
    relay.AddOnce(&owner, kSecond, [&] {
        log += 'O';
        // The one-shot has to be off the list before it is called. The nested dispatch then
        // reaches only P, giving "POP"; otherwise O would dispatch again and recurse without end.
        relay.Dispatch();
    });
    relay.Dispatch();
    EXPECT_EQ(log, "POP");
    EXPECT_EQ(relay.Count(), 1);
}

TEST(RelayReentrancy, OneShotMayReArmItself) {
    Relay<> relay;
    int calls = 0;
    int owner = 0;
    // A named std::function lets the inner lambda call arm again. Re-adding the same key succeeds
    // because the running one-shot no longer counts as registered, and the new one waits for the
    // next dispatch, so two dispatches make exactly two calls.
    std::function<void()> arm = [&] {
        relay.AddOnce(&owner, kFirst, [&] {
            ++calls;
            arm();
        });
    };
    arm();
    relay.Dispatch();
    relay.Dispatch();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(relay.Count(), 1);
}

// Records the payload in a form that reveals the route: Take stores it as it is, Peek stores it
// negated.
struct Base {
    std::vector<int>* seen;
    void Take(int value) { seen->push_back(value); }
    void Peek(const int& value) const { seen->push_back(-value); }
};
struct Derived : Base {};

// A free function has no object to carry the target list, so each test that uses FreeTake points
// this at its own local vector before dispatching.
std::vector<int>* g_freeSeen = nullptr;
void FreeTake(int value) { g_freeSeen->push_back(value * 100); }

TEST(RelayListeners, PayloadReachesMethodsConstMethodsFreeFunctionsAndCallables) {
    std::vector<int> seen;
    g_freeSeen = &seen;
    Base base{&seen};
    Relay<int> relay;
    relay.AddListener(&base, &Base::Take);
    relay.AddListener(static_cast<const Base*>(&base), &Base::Peek);
    relay.AddListener(&FreeTake);
    relay.AddListener(&base, 9, [&](int value) { seen.push_back(value + 1); });
    relay.Dispatch(7);
    // Newest first for a payload of 7: the callable gives 7 + 1, the free function 7 * 100, Peek
    // -7 and Take 7.
    EXPECT_EQ(seen, (std::vector<int>{8, 700, -7, 7}));
}

TEST(RelayListeners, BaseMethodOnDerivedObjectIsOneListenerHoweverItIsReached) {
    std::vector<int> seen;
    Derived derived;
    derived.seen = &seen;
    Relay<int> relay;
    EXPECT_TRUE(relay.AddListener(&derived, &Base::Take));
    // Same object and same method reached through another static type, so it is a duplicate.
    // Removal through the base pointer must find the listener added through the derived one.
    EXPECT_FALSE(relay.AddListener(static_cast<Base*>(&derived), &Base::Take));
    EXPECT_TRUE(relay.RemoveListener(static_cast<Base*>(&derived), &Base::Take));
    EXPECT_EQ(relay.Count(), 0);
}

TEST(RelayListeners, KeyedCallablesAreEqualByOwnerAndKeyOnly) {
    Relay<> relay;
    int ownerA = 0, ownerB = 0;
    int calls = 0;
    EXPECT_TRUE(relay.AddListener(&ownerA, kFirst, [&] { calls += 1; }));
    EXPECT_FALSE(relay.AddListener(&ownerA, kFirst, [&] { calls += 10; })); // another lambda, same identity
    EXPECT_FALSE(relay.AddOnce(&ownerA, kFirst, [&] { calls += 10; }));
    EXPECT_TRUE(relay.AddListener(&ownerA, kSecond, [&] { calls += 100; }));
    EXPECT_TRUE(relay.AddListener(&ownerB, kFirst, [&] { calls += 1000; }));
    relay.Dispatch();
    // Each lambda adds its own power of ten, so the sum names who ran: 1 + 100 + 1000. A duplicate
    // let in by mistake would add a 10.
    EXPECT_EQ(calls, 1101);
    EXPECT_TRUE(relay.RemoveListener(&ownerA, kFirst));
    EXPECT_FALSE(relay.RemoveListener(&ownerA, kFirst));
    EXPECT_EQ(relay.Count(), 2);
}

TEST(RelayListeners, FreeFunctionIsRefusedTwiceAndRemovable) {
    std::vector<int> seen;
    g_freeSeen = &seen;
    Relay<int> relay;
    EXPECT_TRUE(relay.AddListener(&FreeTake));
    EXPECT_FALSE(relay.AddListener(&FreeTake));
    relay.Dispatch(1);
    EXPECT_TRUE(relay.RemoveListener(&FreeTake));
    relay.Dispatch(2);
    EXPECT_EQ(seen, (std::vector<int>{100}));
}

TEST(RelayListeners, RemoveListenersOfTakesEverythingBoundToThatObject) {
    std::vector<int> seen;
    Base mine{&seen}, other{&seen};
    Relay<int> relay;
    relay.AddListener(&mine, &Base::Take);
    relay.AddOnce(&mine, kFirst, [&](int) { seen.push_back(-1); });
    relay.AddListener(&other, &Base::Take);
    // Takes the permanent method and the keyed one-shot alike, so neither a second 5 nor a -1 is
    // recorded.
    relay.RemoveListenersOf(&mine);
    relay.Dispatch(5);
    EXPECT_EQ(seen, (std::vector<int>{5}));
    EXPECT_EQ(relay.Count(), 1);
}

} // namespace

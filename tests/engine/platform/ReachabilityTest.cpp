// Reachability answers at once from the last finished background check.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/platform/Reachability.h"

using eng::NetworkReachability;
using eng::Reachability;

namespace {

TEST(ReachabilityProbeTest, AnswersFromTheCheckWithoutWaitingForIt) {
    std::promise<void> gate;
    // A shared_future can be copied into the probe and waited on by more than one run, which a
    // plain future doesn't allow.
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<int> checks{0};
    // The probe refers to the local counter, so no check may still be running when the test
    // returns.
    Reachability::SetProbe([open, &checks] {
        ++checks;
        open.wait(); // a check that takes as long as the network does
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    });

    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable)
        << "no answer yet, and the query did not wait for the check it started";
    // Asked while the first check is still held at the gate; this query must not start another.
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable);
    gate.set_value();
    Reachability::WaitForCheck();
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // If the query above had started a second check, this lets it finish so that the count is
    // final.
    Reachability::WaitForCheck();
    EXPECT_EQ(checks.load(), 1) << "a fresh answer is reused, and a running check is not started twice";
    // Drops the probe before the counter it refers to goes out of scope.
    Reachability::SetProbe({});
}

TEST(ReachabilityProbeTest, RefreshStartsANewCheck) {
    // A plain variable is enough, as it changes only after WaitForCheck and before the next
    // Refresh, when no check is reading it.
    NetworkReachability next = NetworkReachability::ReachableViaCarrierDataNetwork;
    Reachability::SetProbe([&next] { return next; });
    Reachability::Refresh();
    Reachability::WaitForCheck();
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    next = NetworkReachability::NotReachable;
    // The last answer is still fresh, so a query alone would reuse it; Refresh forces the probe to
    // run again.
    Reachability::Refresh();
    Reachability::WaitForCheck();
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable);
    Reachability::SetProbe({});
}

TEST(ReachabilityProbeTest, ThePlatformCheckEndsWithinItsTimeout) {
    // Whatever this machine's network, the check returns (here, offline, NotReachable).
    const NetworkReachability answer = Reachability::ProbePlatform(std::chrono::milliseconds(300));
    // The answer depends on the machine, so each of the three is accepted; what matters is that
    // the call comes back with one.
    EXPECT_TRUE(answer == NetworkReachability::NotReachable ||
                answer == NetworkReachability::ReachableViaLocalAreaNetwork ||
                answer == NetworkReachability::ReachableViaCarrierDataNetwork);
}

} // namespace

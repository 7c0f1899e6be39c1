#pragma once
// Whether the device can reach the internet, answered without ever blocking a frame.
//
// The check itself (an up network interface, then a short non-blocking TCP connect to
// well-known public resolvers) runs on a background thread; queries answer the last finished
// check and start a new one when that answer is older than refreshSeconds. Until the first
// check finishes the answer is NotReachable.
#include <chrono>
#include <functional>

namespace eng {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1, // a cellular interface carries the connection
    ReachableViaLocalAreaNetwork = 2,   // Wi-Fi or wired
};

class Reachability {
public:
    using Probe = std::function<NetworkReachability()>;
    // Age after which a query starts a new check.
    static constexpr std::chrono::seconds refreshSeconds{10};
    // Longest the platform check waits for a connection.
    static constexpr std::chrono::milliseconds probeTimeout{1500};

    // The last finished check's answer; starts a background check when it is stale.
    static NetworkReachability InternetReachability();
    // Starts a background check now, unless one is running.
    static void Refresh();
    // Blocks until the running check (if any) has finished. For tests and tools, never frames.
    static void WaitForCheck();
    // Replaces the check (tests); an empty probe restores the platform's. Waits for a running
    // check and forgets the last answer.
    static void SetProbe(Probe probe);

    // The platform check, blocking for up to `timeout` (what the background thread runs).
    static NetworkReachability ProbePlatform(std::chrono::milliseconds timeout);
};

} // namespace eng

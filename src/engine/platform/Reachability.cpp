/*
 * Keeps a cached reachability answer that callers read at once while a worker thread refreshes it.
 * InternetReachability and Refresh go through StartCheck, which allows one check at a time; the
 * worker runs the replacement probe or ProbePlatform, then stores answer and time under the mutex.
 * ProbePlatform looks for a usable interface before it tries real connections. All of this shares
 * one State, whose mutex must be free whenever another function joins a worker that has yet to
 * store its answer.
 */
#include "engine/platform/Reachability.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#define BS_HAS_SOCKETS 1
#endif

namespace eng {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Public resolvers answer TCP on port 53 from anywhere; two operators, so one outage is not
// taken for the device being offline. Addresses, so no name lookup can block.
constexpr struct {
    const char* address;
    unsigned short port;
} kTargets[] = {{"1.1.1.1", 53}, {"8.8.8.8", 53}};

// How often a waiting probe looks at the stop flag.
constexpr int kPollSliceMs = 50;

// A check is in progress while running is true. The worker clears that flag as its last step,
// after it has let go of the mutex.
struct State {
    std::mutex mutex;
    std::thread worker;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    std::atomic<int> answer{static_cast<int>(NetworkReachability::NotReachable)};
    std::optional<SteadyClock::time_point> answeredAt; // guarded by mutex
    Reachability::Probe probe;                         // guarded by mutex

    // Destroying a joinable std::thread ends the process, so the worker is joined here. The stop
    // flag shortens the platform check's wait to about one 50 ms poll slice; a replacement probe
    // runs to its own end.
    ~State() {
        stopping = true;
        if (worker.joinable()) worker.join();
    }
};

State& S() {
    static State state;
    return state;
}

#ifdef BS_HAS_SOCKETS
// Matches by prefix, so "rmnet_data0" counts as cellular and "wlan0" does not.
bool IsCellularName(std::string_view name) {
    for (std::string_view prefix : {"rmnet", "wwan", "ccmni", "pdp_ip", "usb"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// The kind of the best up, non-loopback interface with an address; none when there is none.
std::optional<NetworkReachability> InterfaceKind() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::optional<NetworkReachability> kind;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_RUNNING))
            continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // A local network beats a cellular one whatever the list order: "rmnet0" then "wlan0"
        // overwrites the kind, and "wlan0" then "rmnet0" leaves it alone.
        if (IsCellularName(i->ifa_name)) {
            if (!kind) kind = NetworkReachability::ReachableViaCarrierDataNetwork;
        } else {
            kind = NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    freeifaddrs(list);
    return kind;
}

// Starts non-blocking connects to every target and waits until one succeeds, all fail, the
// timeout passes or the process is shutting down.
bool ConnectsToAnyTarget(std::chrono::milliseconds timeout) {
    constexpr size_t count = std::size(kTargets);
    pollfd fds[count];
    size_t open = 0;
    bool connected = false;
    for (const auto& target : kTargets) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) continue;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(target.port);
        inet_pton(AF_INET, target.address, &address.sin_addr);
        const int rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (rc == 0) connected = true;
        // EINPROGRESS is the normal result of a non-blocking connect. An immediate success or
        // another error needs no polling, so the socket is closed here and never enters fds.
        if (rc == 0 || errno != EINPROGRESS) {
            close(fd);
            continue;
        }
        fds[open++] = pollfd{fd, POLLOUT, 0};
    }
    const auto deadline = SteadyClock::now() + timeout;
    while (!connected && open > 0 && !S().stopping && SteadyClock::now() < deadline) {
        // A timeout or interrupted poll goes back to the loop condition, which looks at the stop
        // flag and the deadline again.
        if (poll(fds, open, kPollSliceMs) <= 0) continue;
        for (size_t i = 0; i < open;) {
            if (fds[i].revents == 0) {
                ++i;
                continue;
            }
            int error = 0;
            socklen_t length = sizeof error;
            // A refused connection also wakes poll, so SO_ERROR decides whether the connect
            // succeeded.
            getsockopt(fds[i].fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0 && (fds[i].revents & POLLOUT)) connected = true;
            close(fds[i].fd);
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            // With two open and the first done, entry 1 moves to 0 and open becomes 1.
            fds[i] = fds[--open];
        }
    }
    for (size_t i = 0; i < open; ++i) close(fds[i].fd);
    return connected;
}
#endif

// The caller holds the mutex.
void StartCheck(State& s) {
    if (s.running.exchange(true)) return;
    // Joining under the mutex cannot deadlock: running was false, so that worker has already
    // stored its answer and released the lock.
    if (s.worker.joinable()) s.worker.join(); // the previous check has finished
    // The worker gets its own copy, so it never reads s.probe without the mutex.
    Reachability::Probe probe = s.probe;
    s.worker = std::thread([&s, probe] {
        const NetworkReachability answer =
            probe ? probe() : Reachability::ProbePlatform(Reachability::probeTimeout);
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.answer = static_cast<int>(answer);
            s.answeredAt = SteadyClock::now();
        }
        s.running = false;
    });
}

} // namespace

NetworkReachability Reachability::ProbePlatform(std::chrono::milliseconds timeout) {
#ifdef BS_HAS_SOCKETS
    const std::optional<NetworkReachability> kind = InterfaceKind();
    if (!kind) return NetworkReachability::NotReachable;
    return ConnectsToAnyTarget(timeout) ? *kind : NetworkReachability::NotReachable;
#else
    return NetworkReachability::NotReachable;
#endif
}

NetworkReachability Reachability::InternetReachability() {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    // A stale answer is still returned: at 12 seconds old it starts a check, and a later query
    // sees the new result.
    const bool stale = !s.answeredAt || SteadyClock::now() - *s.answeredAt >= refreshSeconds;
    if (stale) StartCheck(s);
    return static_cast<NetworkReachability>(s.answer.load());
}

void Reachability::Refresh() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    StartCheck(s);
}

void Reachability::WaitForCheck() {
    State& s = S();
    std::thread finishing;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The thread is moved out under the lock but joined outside it, because the worker needs
        // the mutex to store its answer.
        finishing = std::move(s.worker);
    }
    if (finishing.joinable()) finishing.join();
}

void Reachability::SetProbe(Probe probe) {
    // Waiting comes first, so a check by the old probe cannot store its answer after the reset
    // below.
    WaitForCheck();
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.probe = std::move(probe);
    s.answer = static_cast<int>(NetworkReachability::NotReachable);
    s.answeredAt.reset();
}

} // namespace eng

/*
 * Answers whether the device has a usable network by reading its interface list and reducing it to
 * one result. InternetReachability takes the first source that has an answer: the forced value,
 * then the environment variable, then Classify over what ListInterfaces returns. The forced value
 * sits in one process-wide state behind a mutex, so it can be set on one thread while another
 * asks. No result is cached, so each unforced query reads the variable again, and the interfaces
 * too unless the variable asks for offline.
 */
#include "engine/platform/Reachability.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
// Without this macro ListInterfaces returns an empty list, which Classify turns into NotReachable.
#define BS_HAS_IFADDRS 1
#endif

namespace eng {
namespace {

struct State {
    std::mutex mutex;
    std::optional<NetworkReachability> forced; // guarded by mutex
    // Atomic rather than guarded by the mutex, because InternetReachability touches it without
    // taking the lock.
    std::atomic<bool> warnedAboutVariable{false};
};

// Built on first use, so a call made during static initialisation of another source file still
// finds a constructed mutex.
State& S() {
    static State state;
    return state;
}

bool Counts(const NetworkInterface& i) {
    return i.up && i.running && !i.loopback && i.address == NetworkInterface::Address::Routable;
}

#ifdef BS_HAS_IFADDRS
NetworkInterface::Address AddressKind(const sockaddr* address) {
    if (!address) return NetworkInterface::Address::None;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&v4->sin_addr.s_addr);
        return bytes[0] == 169 && bytes[1] == 254 ? NetworkInterface::Address::LinkLocal
                                                  : NetworkInterface::Address::Routable;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        const unsigned char* bytes = v6->sin6_addr.s6_addr;
        // The prefix is 10 bits long, so only the top two bits of the second byte count: febf::
        // passes (0xbf & 0xc0 is 0x80), fec0:: does not.
        return bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80 ? NetworkInterface::Address::LinkLocal
                                                             : NetworkInterface::Address::Routable;
    }
    return NetworkInterface::Address::None;
}
#endif

} // namespace

bool Reachability::IsCellularName(const std::string& name) {
    for (std::string_view prefix : {"rmnet", "wwan", "ccmni", "pdp_ip", "usb"})
        if (std::string_view(name).starts_with(prefix)) return true;
    return false;
}

NetworkReachability Reachability::Classify(const std::vector<NetworkInterface>& interfaces) {
    NetworkReachability answer = NetworkReachability::NotReachable;
    for (const NetworkInterface& i : interfaces) {
        if (!Counts(i)) continue;
        if (!IsCellularName(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        // Kept as a provisional answer, since a later entry may still be a local network: rmnet0
        // followed by wlan0, both counting, gives ReachableViaLocalAreaNetwork.
        answer = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    return answer;
}

std::vector<NetworkInterface> Reachability::ListInterfaces() {
    std::vector<NetworkInterface> list;
#ifdef BS_HAS_IFADDRS
    // NOTE: getifaddrs asks the kernel (over netlink on Linux); nothing leaves the machine.
    ifaddrs* head = nullptr;
    // A failed query yields the same empty list as a device without interfaces.
    if (getifaddrs(&head) != 0) return list;
    for (const ifaddrs* i = head; i; i = i->ifa_next) {
        NetworkInterface entry;
        entry.name = i->ifa_name ? i->ifa_name : "";
        entry.up = (i->ifa_flags & IFF_UP) != 0;
        entry.running = (i->ifa_flags & IFF_RUNNING) != 0;
        entry.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr can be null for an interface without an address; AddressKind then gives None
        // and the entry never counts.
        entry.address = AddressKind(i->ifa_addr);
        list.push_back(std::move(entry));
    }
    // The names were copied into std::string above, so nothing in the list points into the freed
    // memory.
    freeifaddrs(head);
#endif
    return list;
}

bool Reachability::OfflineRequested(const char* value, std::string* warning) {
    if (!value || value[0] == '\0' || std::strcmp(value, "0") == 0) return false;
    if (std::strcmp(value, "1") != 0 && warning) {
        *warning = std::string(offlineVariable) + "='" + value +
                   "' is neither 0 nor 1; taken as 1: the device reports no network";
    }
    return true;
}

NetworkReachability Reachability::InternetReachability() {
    if (std::optional<NetworkReachability> forced = ForcedAnswer()) return *forced;
    std::string warning;
    if (OfflineRequested(std::getenv(offlineVariable), &warning)) {
        // exchange returns the previous value, so only the first caller logs even when several
        // threads query at once.
        if (!warning.empty() && !S().warnedAboutVariable.exchange(true)) Log::Warning(warning);
        return NetworkReachability::NotReachable;
    }
    return Classify(ListInterfaces());
}

void Reachability::ForceAnswer(std::optional<NetworkReachability> answer) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().forced = answer;
}

// Returns a copy made under the lock, so InternetReachability no longer holds the mutex while it
// queries the system.
std::optional<NetworkReachability> Reachability::ForcedAnswer() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().forced;
}

} // namespace eng

#pragma once
// Whether the device can reach the internet, as the device itself reports it: the state of
// its network interfaces, the way a phone's reachability API answers. Nothing is sent: no
// connection, no name lookup, no packet. An interface counts when it is up, running, not a
// loopback and holds an address that reaches past its own link; its kind (by name) tells
// carrier data from a local network.
//
// On Android the same query later maps to the platform's connectivity service.
//
// The answer can be forced: by the game's --offline option (ForceAnswer), or by the
// environment variable BS_OFFLINE=1 for a test rig, so the no-internet path can be seen and
// tested on a machine that is online.
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1, // a cellular interface carries the connection
    ReachableViaLocalAreaNetwork = 2,   // Wi-Fi or wired
};

// One address of one network interface, as the operating system lists them (an interface
// with several addresses appears once per address).
struct NetworkInterface {
    enum class Address {
        None,      // no internet address (a link-layer entry, or another family)
        LinkLocal, // 169.254.0.0/16 or fe80::/10: reaches only the same link
        Routable,  // any other IPv4 or IPv6 address (private ones included)
    };
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    Address address = Address::None;
};

class Reachability {
public:
    // The environment variable that forces NotReachable when it is "1".
    static constexpr const char* offlineVariable = "BS_OFFLINE";

    // What the device reports now: the forced answer when one is set, NotReachable when
    // BS_OFFLINE asks for it, else the classification of the current interfaces. Answers at
    // once (one read of the interface list).
    static NetworkReachability InternetReachability();

    // The answer for a list of interfaces: local network when any counting interface is not
    // cellular, carrier data when only cellular ones count, NotReachable when none counts.
    static NetworkReachability Classify(const std::vector<NetworkInterface>& interfaces);
    // Whether an interface's name is that of a cellular (carrier data) interface.
    static bool IsCellularName(const std::string& name);
    // The operating system's current list (getifaddrs); empty where the platform has none.
    static std::vector<NetworkInterface> ListInterfaces();

    // Forces every later answer (the --offline option; tests); nullopt lets the device answer
    // again. A forced answer wins over BS_OFFLINE.
    static void ForceAnswer(std::optional<NetworkReachability> answer);
    static std::optional<NetworkReachability> ForcedAnswer();

    // Whether a value of BS_OFFLINE asks for no reachability: unset, "" and "0" do not, "1"
    // does. Any other value also does (a request to be offline is honoured), and `warning`,
    // when given, receives a line saying the value was not understood.
    static bool OfflineRequested(const char* value, std::string* warning = nullptr);
};

} // namespace eng

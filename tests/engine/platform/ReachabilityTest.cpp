// Reachability is what the device's interfaces report, or what --offline / BS_OFFLINE force.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Reachability.h"

using eng::NetworkInterface;
using eng::NetworkReachability;
using eng::Reachability;

namespace {

using Address = NetworkInterface::Address;

// The flags are up, running and not loopback, so by default the result counts as connected. Tests
// then spoil one property at a time.
NetworkInterface Up(std::string name, Address address = Address::Routable) {
    return {std::move(name), true, true, false, address};
}

TEST(ReachabilityTest, ClassifiesInterfaceLists) {
    NetworkInterface loopback = Up("lo");
    loopback.loopback = true;
    NetworkInterface down = Up("eth0");
    down.up = false;
    NetworkInterface noCarrier = Up("wlan0"); // up, but no link: not running
    noCarrier.running = false;

    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        NetworkReachability expected;
    };
    // An interface counts only if it is up, running, not the loopback and has a routable address.
    // One such interface with a non-cellular name gives the local network; failing that, a
    // cellular one gives carrier data; otherwise nothing is reachable.
    const Case cases[] = {
        {"no interfaces at all (a namespace without network)", {}, NetworkReachability::NotReachable},
        {"only the loopback", {loopback}, NetworkReachability::NotReachable},
        {"a wired interface that is down", {loopback, down}, NetworkReachability::NotReachable},
        {"Wi-Fi up without a link", {noCarrier}, NetworkReachability::NotReachable},
        {"an interface without an internet address",
         {Up("eth0", Address::None)},
         NetworkReachability::NotReachable},
        {"only link-local addresses (no DHCP answer)",
         {Up("wlan0", Address::LinkLocal), Up("wlan0", Address::LinkLocal)},
         NetworkReachability::NotReachable},
        {"wired", {loopback, Up("eth0")}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"Wi-Fi with a link-local and a routable address",
         {Up("wlan0", Address::LinkLocal), Up("wlan0")},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"carrier data on a phone",
         {loopback, Up("rmnet_data0")},
         NetworkReachability::ReachableViaCarrierDataNetwork},
        {"carrier data on a modem", {Up("wwan0")}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"carrier data and Wi-Fi: the local network wins, whatever the order",
         {Up("ccmni0"), Up("wlan0")},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"Wi-Fi and carrier data",
         {Up("wlan0"), Up("pdp_ip0")},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"carrier data up, Wi-Fi down",
         {Up("rmnet0"), down},
         NetworkReachability::ReachableViaCarrierDataNetwork},
    };
    // Classify works on the list it is given, so no case depends on the network of the machine
    // running the test.
    for (const Case& c : cases) EXPECT_EQ(Reachability::Classify(c.interfaces), c.expected) << c.what;
}

TEST(ReachabilityTest, CellularInterfacesAreKnownByTheirNames) {
    // The number at the end does not matter, only the start of the name.
    for (const char* name : {"rmnet0", "rmnet_data3", "wwan0", "ccmni1", "pdp_ip0", "usb0"})
        EXPECT_TRUE(Reachability::IsCellularName(name)) << name;
    // The empty name must be handled, and "xrmnet0" shows that a known prefix in the middle of a
    // name is not enough.
    for (const char* name : {"eth0", "wlan0", "enp3s0", "wlp2s0", "lo", "", "xrmnet0"})
        EXPECT_FALSE(Reachability::IsCellularName(name)) << name;
}

// Sets BS_OFFLINE for one scope and puts the previous value back.
class OfflineVariable {
public:
    // A null value removes the variable, which is a different state from setting it to an empty
    // string. The old value is copied first, before either call can replace it.
    explicit OfflineVariable(const char* value) {
        if (const char* old = std::getenv(Reachability::offlineVariable)) _old = old;
        if (value)
            setenv(Reachability::offlineVariable, value, 1);
        else
            unsetenv(Reachability::offlineVariable);
    }
    // Runs on every way out of the scope, including the early return of a failed assert, so later
    // tests see the old environment.
    ~OfflineVariable() {
        if (_old)
            setenv(Reachability::offlineVariable, _old->c_str(), 1);
        else
            unsetenv(Reachability::offlineVariable);
    }

private:
    // Empty if the variable was not set before.
    std::optional<std::string> _old;
};

TEST(ReachabilityTest, TheEnvironmentVariableForcesNoReachability) {
    struct Case {
        const char* value;
        bool offline;
        bool warns;
    };
    // Unset, empty and "0" mean online, and "1" means offline. Other values still force offline
    // but come with a warning, so a misspelt setting is noticed.
    const Case cases[] = {{nullptr, false, false}, {"", false, false},  {"0", false, false},
                          {"1", true, false},      {"yes", true, true}, {"2", true, true}};
    for (const Case& c : cases) {
        // A null pointer cannot be streamed as text, so the unset case gets a label.
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // New for each case, so a warning from an earlier one cannot carry over.
        std::string warning;
        EXPECT_EQ(Reachability::OfflineRequested(c.value, &warning), c.offline);
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
        if (c.warns) {
            EXPECT_NE(warning.find("BS_OFFLINE"), std::string::npos) << warning;
        }
    }

    // The query reads the variable each time, so a rig can set it around any run.
    OfflineVariable offline("1");
    // Holds even on a connected machine, since the variable is looked at before the device.
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable);
}

TEST(ReachabilityTest, AForcedAnswerWinsOverTheDeviceAndTheVariable) {
    OfflineVariable offline("1");
    // Carrier data is chosen because the variable alone would give NotReachable, so this answer
    // can only come from the forced one.
    Reachability::ForceAnswer(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Reachability::ForceAnswer(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable);
    // Lifts the forced answer. It is kept outside this test's scope, so leaving it set would also
    // change what later tests see.
    Reachability::ForceAnswer(std::nullopt);
    EXPECT_EQ(Reachability::ForcedAnswer(), std::nullopt);
    EXPECT_EQ(Reachability::InternetReachability(), NetworkReachability::NotReachable)
        << "the variable again";
}

} // namespace

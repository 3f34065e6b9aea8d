/*
 * Moves the calling thread into a new network namespace and sets up loopback there, stopping at
 * the first step that fails and keeping the reason as text. A descriptor of the former namespace
 * stays open, and the destructor goes back through it. Both moves affect the calling thread alone,
 * so the object must be destroyed on the thread that made it.
 */
#include "Tests/ServerProcess/PrivateNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/ipv6.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Tavrin::Tests {
namespace {

constexpr const char* Loopback = "lo";

// Each address stands alone, whatever network it is counted in.
constexpr unsigned HostPrefixBits = 128;

// To be called straight after the step that failed, before close or another call can overwrite
// errno.
std::string Failed(const std::string& step) {
    return step + ": " + std::strerror(errno);
}

// Returns what went wrong, or nothing.
std::string BringLoopbackUp() {
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return Failed("a socket to set up loopback with");
    ifreq request{};
    std::strncpy(request.ifr_name, Loopback, IFNAMSIZ - 1);
    std::string failure;
    if (ioctl(control, SIOCGIFFLAGS, &request) != 0)
        failure = Failed("the state of loopback");
    // The request sets the flags as a whole, so those already there are read first and kept.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (failure.empty() && ioctl(control, SIOCSIFFLAGS, &request) != 0)
        failure = Failed("loopback brought up");
    close(control);
    return failure;
}

std::string AddAddresses(const std::vector<std::string>& addresses) {
    const int control = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return Failed("an IPv6 socket");
    std::string failure;
    for (const std::string& address : addresses) {
        in6_ifreq request{.ifr6_prefixlen = HostPrefixBits, .ifr6_ifindex = static_cast<int>(if_nametoindex(Loopback))};
        if (inet_pton(AF_INET6, address.c_str(), &request.ifr6_addr) != 1) {
            failure = address + " is no IPv6 address";
            break;
        }
        if (ioctl(control, SIOCSIFADDR, &request) != 0) {
            failure = Failed("the address " + address + " added to loopback");
            break;
        }
    }
    close(control);
    return failure;
}

} // namespace

PrivateNetwork::PrivateNetwork(const std::vector<std::string>& addresses)
    : home(open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
    if (home < 0) {
        refusal = Failed("this thread's network");
        return;
    }
    if (unshare(CLONE_NEWNET) != 0) {
        refusal = Failed("a network namespace of its own");
        close(home);
        // Tells the destructor that the thread never left and that nothing is open.
        home = -1;
        return;
    }
    // From here on the thread has moved, so home stays open even if a step fails, and the
    // destructor still takes the thread back.
    refusal = BringLoopbackUp();
    if (refusal.empty())
        refusal = AddAddresses(addresses);
}

PrivateNetwork::~PrivateNetwork() {
    if (home < 0)
        return;
    setns(home, CLONE_NEWNET);
    close(home);
}

} // namespace Tavrin::Tests

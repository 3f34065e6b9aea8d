#pragma once

#include <string>
#include <vector>

namespace Tavrin::Tests {

// A network of this thread's own, which the processes started from it afterwards share and nobody else sees: only its
// loopback interface, up, with the IPv6 `addresses` added to it, so that clients can come from many hosts of a few
// networks. The thread returns to the machine's network with this object, and the private one goes with the last
// process in it. Making it takes the rights of root; without them, Refusal says why and the thread stays where it was.
class PrivateNetwork {
public:
    explicit PrivateNetwork(const std::vector<std::string>& addresses);
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;
    ~PrivateNetwork();

    // Empty once made.
    const std::string& Refusal() const { return refusal; }

private:
    // Where this thread was before, to go back to.
    int home = -1;
    std::string refusal;
};

} // namespace Tavrin::Tests

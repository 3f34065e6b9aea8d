#pragma once

#include "Server/Support/Clock.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Tavrin::Server {

// So many of something for each key, say an address, given back one at a time at a steady pace. Keys with their whole
// allowance are forgotten, so memory follows the keys that used some lately; and however many keys there are, it
// holds at most `MostKeys`, forgetting first those nearest to their whole allowance again. Safe to use from any
// thread.
class Allowance {
public:
    static constexpr std::size_t MostKeys = 65'536;

    Allowance(int size, std::chrono::milliseconds refill) : size(size), refill(refill) {}

    // Takes one, or tells how long until there is one.
    std::optional<std::chrono::milliseconds> Take(const std::string& key, Time now);

    // The keys remembered, for watching the table's size.
    std::size_t Entries();

private:
    // The moment at which the key has its whole allowance again.
    using FullAt = Time;

    void Forget(Time now);

    int size;
    std::chrono::milliseconds refill;
    std::mutex mutex;
    std::map<std::string, FullAt, std::less<>> used;
    Time lastForgetting;
};

} // namespace Tavrin::Server

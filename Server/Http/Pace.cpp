#include "Server/Http/Pace.h"

#include <algorithm>

namespace Tavrin::Server {

void Pace::Expect(Clock::time_point now) {
    paidUntil = (now + Grace).time_since_epoch().count();
}

void Pace::Moved(std::size_t bytes, Clock::time_point now) {
    const auto bought = std::chrono::duration_cast<Ticks>(
        std::chrono::duration<double>(static_cast<double>(bytes) / static_cast<double>(LeastRate)));
    const Clock::time_point ceiling = now + Grace;
    const Clock::time_point paid = std::min(std::min(PaidUntil(), ceiling) + bought, ceiling);
    paidUntil = paid.time_since_epoch().count();
}

void Pace::Wait(Clock::time_point since) {
    paidUntil = since.time_since_epoch().count();
}

void Pace::Owe() {
    paidUntil = Ticks::max().count();
}

Pace::Clock::time_point Pace::PaidUntil() const {
    return Clock::time_point(Ticks(paidUntil.load()));
}

} // namespace Tavrin::Server

/*
 * Keeps named texts in the browser's `localStorage`, reached through the page so that a JavaScript
 * exception comes back as an outcome and is thrown again here as a C++ one. The lease state is
 * likewise asked of the page each time.
 */
#include "Hosts/Web/PageStorage.h"

#include <stdexcept>

namespace Tavrin::Hosts {

using emscripten::val;

namespace {

// Calls a method of `localStorage`. The page catches what it throws, which C++ cannot.
template <class... Arguments>
val CallStorage(const val& page, const std::string& method, const Arguments&... arguments) {
    const val outcome = page.call<val>("callStorage", method, arguments...);
    if (!outcome["failure"].isUndefined()) {
        const auto failure = outcome["failure"].as<std::string>();
        // A full store gets its own exception type, so callers can tell it from other failures.
        if (outcome["full"].as<bool>())
            throw Engine::Storage::Refusal(Engine::Storage::Fault::Full, failure);
        throw std::runtime_error(failure);
    }
    return outcome["result"];
}

} // namespace

Engine::Storage::Lease PageStorage::CheckLease() {
    const auto state = page.call<std::string>("leaseState");
    if (state == "held")
        return Lease::Held;
    if (state == "asked")
        return Lease::Asked;
    // A state not recognised here counts as held elsewhere, never as free.
    return state == "free" ? Lease::Free : Lease::HeldElsewhere;
}

std::optional<std::string> PageStorage::Read(const std::string& name) const {
    const val text = CallStorage(page, "getItem", PathOf(name));
    // `getItem` gives null for a missing key, which differs from a stored empty text.
    return text.isNull() ? std::nullopt : std::optional(text.as<std::string>());
}

void PageStorage::Write(const std::string& name, std::string_view text) {
    CallStorage(page, "setItem", PathOf(name), std::string(text));
}

void PageStorage::Rename(const std::string& from, const std::string& to) {
    const std::optional<std::string> text = Read(from);
    if (!text)
        throw std::runtime_error(PathOf(from) + " does not exist");
    // The new entry is written before the old one goes, so a write that throws leaves the old text
    // in place. Both copies must fit for a moment.
    Write(to, *text);
    CallStorage(page, "removeItem", PathOf(from));
}

std::string PageStorage::PathOf(const std::string& name) const {
    return "tavrin-arena/" + name;
}

} // namespace Tavrin::Hosts

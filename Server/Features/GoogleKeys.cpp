/*
 * Keeps RSA keys in memory by their id and fills them from a downloaded JSON document. Find asks
 * Refresh for a new set when the id is missing or the set is old, then answers from whatever is
 * held, so old keys go on serving if no fetch succeeds.
 */
#include "Server/Features/GoogleKeys.h"

#include "Server/Support/Crypto.h"
#include "Server/Support/Download.h"
#include "Server/Support/Log.h"

#include <simdjson.h>

namespace Tavrin::Server {
namespace {

constexpr std::chrono::hours MaxAge{1};
constexpr std::chrono::minutes FetchWindow{1};
constexpr int MaxFetchesInWindow = 5;

std::map<std::string, RsaKey> ParseKeySet(const std::string& document) {
    simdjson::dom::parser parser;
    std::map<std::string, RsaKey> keys;
    for (const simdjson::dom::element entry : parser.parse(document)["keys"]) {
        if (std::string_view(entry["kty"]) != "RSA")
            continue;
        const auto modulus = Crypto::DecodeBase64Url(entry["n"]);
        const auto exponent = Crypto::DecodeBase64Url(entry["e"]);
        // A key whose numbers cannot be used is skipped, while a missing field throws and gives up
        // the whole document.
        if (const auto key = modulus && exponent ? RsaKey::FromNumbers(*modulus, *exponent) : std::nullopt)
            keys.emplace(std::string_view(entry["kid"]), *key);
    }
    return keys;
}

} // namespace

std::optional<RsaKey> GoogleKeys::Find(const std::string& keyId, Time now) {
    if (!keys.contains(keyId) || now - fetched >= MaxAge)
        Refresh(now);
    const auto key = keys.find(keyId);
    return key == keys.end() ? std::nullopt : std::optional(key->second);
}

void GoogleKeys::Refresh(Time now) {
    if (now - windowStart >= FetchWindow) {
        windowStart = now;
        fetchesInWindow = 0;
    }
    if (fetchesInWindow == MaxFetchesInWindow)
        return;
    // Counted before the download, so failed fetches use up the window too.
    ++fetchesInWindow;

    try {
        // The new set is complete before it is assigned, so an exception leaves the old keys and
        // their age untouched.
        keys = ParseKeySet(Download(url));
        fetched = now;
        unreachable = false;
    } catch (const std::exception& error) {
        Log(std::string("could not fetch the Google keys: ") + error.what());
        unreachable = true;
    }
}

} // namespace Tavrin::Server

#pragma once

#include "Tests/ServerProcess/ServerProcess.h"

#include <chrono>
#include <optional>
#include <vector>

namespace Tavrin::Tests {

// Stands in for Google: makes RSA key pairs, publishes their public halves on loopback, and signs identity tokens.
// It starts with one key, FirstKey, published.
class IdentityProvider {
public:
    static constexpr const char* ClientId = "1234567890123-test.apps.googleusercontent.com";
    static constexpr const char* FirstKey = "first";

    struct Token {
        std::string subject = "1001";
        std::string givenName = "Ada";
        std::string email = "ada.lovelace@example.com";
        std::string issuer = "https://accounts.google.com";
        std::string audience = ClientId;
        std::chrono::system_clock::time_point expires = std::chrono::system_clock::now() + std::chrono::hours(1);
        std::chrono::system_clock::time_point issued = std::chrono::system_clock::now();
        std::optional<std::chrono::system_clock::time_point> notBefore;
        std::string keyId = FirstKey;
        std::string signedWith; // another key than the one named, if not empty
        std::string algorithm = "RS256";
    };

    IdentityProvider();

    // Replaces the published set. A key is made when it is first named, here or in a token.
    void Publish(const std::vector<std::string>& keyIds);
    std::string Sign(const Token& token);

    std::string KeysUrl() const;

    // What makes a server trust this provider.
    ServerProcess::Flags ServerFlags() const {
        return {{"--google-client-id", ClientId}, {"--google-keys", KeysUrl()}};
    }

    int FetchCount() const;
    void GoOffline() { keyServer.Kill(); }

private:
    struct KeyPair {
        std::string privatePem;
        std::string modulus;
        std::string exponent;
    };

    const KeyPair& Key(const std::string& keyId);

    ServerProcess keyServer;
    std::map<std::string, KeyPair> keys;
};

} // namespace Tavrin::Tests

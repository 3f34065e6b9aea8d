#pragma once

#include <memory>
#include <optional>
#include <string_view>

struct evp_pkey_st;

namespace Tavrin::Server {

// An RSA public key that checks RS256 signatures.
class RsaKey {
public:
    // Both numbers are big-endian bytes. Nothing when they make no key.
    static std::optional<RsaKey> FromNumbers(std::string_view modulus, std::string_view exponent);

    bool Verifies(std::string_view message, std::string_view signature) const;

private:
    std::shared_ptr<evp_pkey_st> key;
};

} // namespace Tavrin::Server

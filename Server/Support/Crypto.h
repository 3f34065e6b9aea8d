#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Random secrets, digests and password hashes. Safe to call from any thread once Initialize has returned.
namespace Tavrin::Server::Crypto {

using Digest = std::array<unsigned char, 32>;

// What one Argon2id hash costs. The defaults are those recommended for interactive sign-in.
struct PasswordCost {
    unsigned passes = 2;
    std::size_t bytes = std::size_t{64} << 20;
};

void Initialize();

// 256 random bits in hexadecimal.
std::string NewToken();

// A random public identifier that gives away nothing about what it names.
std::string NewId();

// A number from 0 to `bound` - 1.
std::uint32_t RandomBelow(std::uint32_t bound);

// The form in which tokens are stored. They are too long to guess, so a fast hash is enough.
Digest Hash(std::string_view token);

std::string HashPassword(std::string_view password, PasswordCost cost);
bool VerifyPassword(const std::string& hash, std::string_view password);

std::optional<std::string> DecodeBase64Url(std::string_view text);

} // namespace Tavrin::Server::Crypto

/*
 * Wraps libsodium for random names, token digests, password hashes and base64url decoding.
 * Initialize has to succeed before the rest is used. Failures of the library itself are thrown,
 * whereas a wrong password or undecodable text is an ordinary result.
 */
#include "Server/Support/Crypto.h"

#include <sodium.h>

#include <cerrno>
#include <stdexcept>

namespace Tavrin::Server::Crypto {
namespace {

constexpr std::size_t TokenBytes = 32;
constexpr std::size_t IdBytes = 12;

template <std::size_t Count>
std::string RandomHex() {
    std::array<unsigned char, Count> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // Two digits a byte and one place for the terminating zero that sodium_bin2hex writes: 32
    // bytes need 65 characters and give a string of 64.
    std::array<char, 2 * Count + 1> hex{};
    return sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
}

} // namespace

void Initialize() {
    // A repeated call returns 1, which is no failure; only a negative result is.
    if (sodium_init() < 0)
        throw std::runtime_error("the cryptography library could not start");
}

std::string NewToken() {
    return RandomHex<TokenBytes>();
}

std::string NewId() {
    return RandomHex<IdBytes>();
}

std::uint32_t RandomBelow(std::uint32_t bound) {
    return randombytes_uniform(bound);
}

Digest Hash(std::string_view token) {
    Digest digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return digest;
}

std::string HashPassword(std::string_view password, PasswordCost cost) {
    std::array<char, crypto_pwhash_argon2id_STRBYTES> hash{};
    if (crypto_pwhash_argon2id_str(hash.data(), password.data(), password.size(), cost.passes, cost.bytes) != 0)
        throw std::runtime_error("no memory to hash a password");
    // The text is zero-terminated and carries its own salt and cost, so hashes made at an older
    // cost can still be verified.
    return hash.data();
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    // A mismatch need not set errno, so a stale ENOMEM from an earlier call would otherwise turn a
    // wrong password into an exception.
    errno = 0;
    if (crypto_pwhash_argon2id_str_verify(hash.c_str(), password.data(), password.size()) == 0)
        return true;
    // Our own failure must not count against the player as a wrong password.
    if (errno == ENOMEM)
        throw std::runtime_error("no memory to check a password");
    return false;
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    // Decoding never lengthens the text, so its own size is room enough: "SGVsbG8" gets 7 bytes,
    // of which 5 are kept.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    // With no characters to ignore and no end pointer, the whole text must decode; a stray blank
    // or a padding "=" makes it fail.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace Tavrin::Server::Crypto

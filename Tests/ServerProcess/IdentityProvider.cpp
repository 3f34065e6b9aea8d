/*
 * Makes RSA key pairs on demand, keeps them by key id, and uses the same pair for publishing and
 * for signing under that id. The public halves go as a JSON key set into the site folder of a
 * running server process, whose address is what KeysUrl gives out. Signing happens here and needs
 * no request. Fetches are counted from that process's log, so the log must still be there when
 * they are asked for.
 */
#include "Tests/ServerProcess/IdentityProvider.h"

#include <jwt/jwt.hpp>
#include <openssl/core_names.h>

#include <memory>

namespace Tavrin::Tests {
namespace {

constexpr const char* KeysPath = "/keys.json";
constexpr std::size_t KeyBits = 2048;

// Big-endian bytes without leading zeros, in the unpadded URL alphabet that a JSON key set uses:
// the exponent 65537 is 01 00 01 and becomes "AQAB". The second encoding works in place and
// returns the shorter length, hence the resize.
std::string NumberOf(const EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    EVP_PKEY_get_bn_param(key, name, &number);
    std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);

    std::string encoded = jwt::base64_encode(bytes.data(), bytes.size());
    encoded.resize(jwt::base64_uri_encode(encoded.data(), encoded.size()));
    return encoded;
}

std::string PrivatePemOf(const EVP_PKEY* key) {
    const std::unique_ptr<BIO, int (*)(BIO*)> memory(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(memory.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* text = nullptr;
    // The text belongs to the BIO, so it is copied into the returned string before the BIO is
    // freed.
    const long length = BIO_get_mem_data(memory.get(), &text);
    return {text, static_cast<std::size_t>(length)};
}

} // namespace

IdentityProvider::IdentityProvider() {
    Publish({FirstKey});
}

void IdentityProvider::Publish(const std::vector<std::string>& keyIds) {
    nlohmann::json published = nlohmann::json::array();
    for (const std::string& id : keyIds)
        published.push_back(
            {{"kty", "RSA"}, {"alg", "RS256"}, {"kid", id}, {"n", Key(id).modulus}, {"e", Key(id).exponent}});
    keyServer.Folder().Write(std::string("site") + KeysPath, nlohmann::json{{"keys", published}}.dump());
}

std::string IdentityProvider::Sign(const Token& token) {
    // The header still names keyId when signedWith picks another key, which gives a token whose
    // signature does not fit the key it names. Asking for a key makes it but does not publish it.
    const KeyPair& key = Key(token.signedWith.empty() ? token.keyId : token.signedWith);
    jwt::jwt_object object{jwt::params::algorithm(token.algorithm), jwt::params::secret(key.privatePem)};
    object.header().add_header("kid", token.keyId);
    object.add_claim("iss", token.issuer)
        .add_claim("aud", token.audience)
        .add_claim("sub", token.subject)
        .add_claim("given_name", token.givenName)
        .add_claim("email", token.email)
        .add_claim("exp", std::chrono::system_clock::to_time_t(token.expires))
        .add_claim("iat", std::chrono::system_clock::to_time_t(token.issued));
    if (token.notBefore)
        object.add_claim("nbf", std::chrono::system_clock::to_time_t(*token.notBefore));
    // In this library, signature() is the whole encoded token, not its last part alone.
    return object.signature();
}

std::string IdentityProvider::KeysUrl() const {
    return keyServer.Url() + KeysPath;
}

int IdentityProvider::FetchCount() const {
    const std::string log = keyServer.Log();
    int count = 0;
    for (std::size_t at = log.find(KeysPath); at != std::string::npos; at = log.find(KeysPath, at + 1))
        ++count;
    return count;
}

const IdentityProvider::KeyPair& IdentityProvider::Key(const std::string& keyId) {
    // References into a std::map stay valid as other keys are added, so callers may hold on to
    // what this returns.
    if (!keys.contains(keyId)) {
        const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_RSA_gen(KeyBits), EVP_PKEY_free);
        keys[keyId] = {.privatePem = PrivatePemOf(key.get()),
                       .modulus = NumberOf(key.get(), OSSL_PKEY_PARAM_RSA_N),
                       .exponent = NumberOf(key.get(), OSSL_PKEY_PARAM_RSA_E)};
    }
    return keys.at(keyId);
}

} // namespace Tavrin::Tests

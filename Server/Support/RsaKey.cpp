/*
 * Builds an OpenSSL public key from a raw modulus and exponent, and checks signatures over SHA-256
 * digests with it. Each OpenSSL object is owned by a smart pointer as soon as it is made, so an
 * early return frees whatever exists by then.
 */
#include "Server/Support/RsaKey.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace Tavrin::Server {
namespace {

template <typename T>
std::unique_ptr<T, void (*)(T*)> Own(T* object, void (*release)(T*)) {
    return {object, release};
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

auto ToNumber(std::string_view bytes) {
    return Own(BN_bin2bn(Bytes(bytes), static_cast<int>(bytes.size()), nullptr), BN_free);
}

} // namespace

std::optional<RsaKey> RsaKey::FromNumbers(std::string_view modulus, std::string_view exponent) {
    const auto n = ToNumber(modulus);
    const auto e = ToNumber(exponent);
    const auto builder = Own(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    if (!n || !e || !builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        return std::nullopt;

    // The builder holds only pointers to the pushed numbers until this call, so `n` and `e` must
    // outlive it.
    const auto parameters = Own(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
    const auto context = Own(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* made = nullptr;
    if (!parameters || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &made, EVP_PKEY_PUBLIC_KEY, parameters.get()) != 1)
        return std::nullopt;

    RsaKey result;
    // The deleter moves along into the shared pointer, so copies of an `RsaKey` share one key and
    // the last of them frees it.
    result.key = Own(made, EVP_PKEY_free);
    return result;
}

bool RsaKey::Verifies(std::string_view message, std::string_view signature) const {
    const auto context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // With no padding set, OpenSSL uses PKCS #1 v1.5 for an RSA key, as RS256 requires. A mismatch
    // gives 0 and other errors may be negative, so only 1 counts.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), Bytes(signature), signature.size(), Bytes(message), message.size()) == 1;
}

} // namespace Tavrin::Server

// The host's key derivation and random bytes: OpenSSL, with a random source tests can replace.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <mutex>

#include "platform/host/host_crypto.h"
#include "platform/platform.h"

namespace {
std::mutex g_randomLock;
std::function<bool(uint8_t*, size_t)> g_randomSource;
}  // namespace

void HostSetRandomSource(std::function<bool(uint8_t* out, size_t length)> source) {
    std::lock_guard g(g_randomLock);
    g_randomSource = std::move(source);
}

bool OsPbkdf2Sha256(const uint8_t* password, size_t passwordLength, const uint8_t* salt, size_t saltLength,
                    uint32_t iterations, uint8_t* key, size_t keyLength) {
    if (passwordLength > INT_MAX || saltLength > INT_MAX || keyLength > INT_MAX || iterations == 0 ||
        iterations > INT_MAX)
        return false;
    return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password), static_cast<int>(passwordLength), salt,
                             static_cast<int>(saltLength), static_cast<int>(iterations), EVP_sha256(),
                             static_cast<int>(keyLength), key) == 1;
}

bool OsRandomBytes(uint8_t* out, size_t length) {
    {
        std::lock_guard g(g_randomLock);
        if (g_randomSource) return g_randomSource(out, length);
    }
    return length <= INT_MAX && RAND_bytes(out, static_cast<int>(length)) == 1;
}

// The win32 backend of the key derivation and the random bytes: bcrypt.dll.
#include "platform/win32/win.h"

#include <bcrypt.h>

bool OsPbkdf2Sha256(const uint8_t* password, size_t passwordLength, const uint8_t* salt, size_t saltLength,
                    uint32_t iterations, uint8_t* key, size_t keyLength) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0)
        return false;
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(
        algorithm, const_cast<PUCHAR>(password), static_cast<ULONG>(passwordLength), const_cast<PUCHAR>(salt),
        static_cast<ULONG>(saltLength), iterations, key, static_cast<ULONG>(keyLength), 0);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return status == 0;
}

bool OsRandomBytes(uint8_t* out, size_t length) {
    return BCryptGenRandom(nullptr, out, static_cast<ULONG>(length), BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

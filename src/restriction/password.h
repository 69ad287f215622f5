// The release password as SETTING Pass holds it: the hashed form, the clear form of older settings files, and the check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The hashed form: "$pbkdf2-sha256$ITERATIONS$SALT$KEY", salt (16 bytes) and
// key (32 bytes) in base64 without padding. Any other text is the clear form.
inline constexpr const char* kHashedPassMarker = "$pbkdf2-sha256$";
// A check takes about a quarter of a second under Wine here; written into each value, so it can be raised later.
constexpr uint32_t kPasswordIterations = 100'000;
constexpr size_t kPasswordSaltBytes = 16;
constexpr size_t kPasswordKeyBytes = 32;

enum class PassForm { Empty, Clear, Hashed, Damaged };
PassForm FormOfPass(const char* stored);

// The hashed form of password with a fresh random salt into out; false when
// the platform could give no salt or key (out is then empty).
bool HashReleasePassword(const char* password, size_t length, uint32_t iterations, std::string* out);

// Whether typed (length bytes) releases: for the hashed form its key derived
// again, for the clear form the bytes themselves, compared in constant time.
// An empty or damaged stored value releases nothing.
bool ReleasePasswordMatches(const char* stored, const char* typed, size_t length);

// Overwrites a buffer that held a typed password, in a way the compiler keeps.
void WipeSecret(void* buffer, size_t size);

// Base64 without padding (the standard alphabet); the decode is false on any other byte.
std::string EncodeBase64(const uint8_t* bytes, size_t length);
bool DecodeBase64(const std::string& text, std::string* out);

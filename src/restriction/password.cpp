// The release password: its hashed form made and checked with the platform's PBKDF2, the clear form compared in constant time.
#include "restriction/password.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// More would make one wrong guess freeze the program; fewer would be a weak hash.
constexpr uint32_t kMostIterations = 10'000'000;

int ValueOf(char c) {
    const char* at = std::strchr(kAlphabet, c);
    return c != '\0' && at != nullptr ? static_cast<int>(at - kAlphabet) : -1;
}

// Equal lengths and bytes, looking at every byte whatever the first difference.
bool SameBytes(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength) {
    const size_t longest = aLength > bLength ? aLength : bLength;
    uint8_t differ = aLength == bLength ? 0 : 1;
    for (size_t i = 0; i < longest; ++i) {
        const uint8_t x = i < aLength ? a[i] : 0;
        const uint8_t y = i < bLength ? b[i] : 0;
        differ |= static_cast<uint8_t>(x ^ y);
    }
    return differ == 0;
}

struct Hashed {
    uint32_t iterations = 0;
    std::string salt, key;
};

// The parts of a hashed value; false for anything damaged.
bool ParseHashed(const char* stored, Hashed* h) {
    const size_t markerLength = std::strlen(kHashedPassMarker);
    if (std::strncmp(stored, kHashedPassMarker, markerLength) != 0) return false;
    const std::string rest = stored + markerLength;
    const size_t first = rest.find('$');
    const size_t second = first == std::string::npos ? first : rest.find('$', first + 1);
    if (second == std::string::npos || rest.find('$', second + 1) != std::string::npos) return false;
    const std::string count = rest.substr(0, first);
    if (count.empty() || count.size() > 9) return false;
    uint32_t n = 0;
    for (const char c : count) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    if (n < 1 || n > kMostIterations) return false;
    h->iterations = n;
    return DecodeBase64(rest.substr(first + 1, second - first - 1), &h->salt) && h->salt.size() >= 8 &&
           DecodeBase64(rest.substr(second + 1), &h->key) && h->key.size() == kPasswordKeyBytes;
}

}  // namespace

std::string EncodeBase64(const uint8_t* bytes, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (i + 1 < length ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < length ? uint32_t{bytes[i + 2]} : 0);
        const size_t chars = i + 2 < length ? 4 : i + 1 < length ? 3 : 2;
        for (size_t c = 0; c < chars; ++c) out += kAlphabet[(group >> (18 - 6 * c)) & 0x3F];
    }
    return out;
}

bool DecodeBase64(const std::string& text, std::string* out) {
    out->clear();
    if (text.size() % 4 == 1) return false;
    uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = ValueOf(c);
        if (v < 0) return false;
        group = (group << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return true;
}

PassForm FormOfPass(const char* stored) {
    if (stored == nullptr || stored[0] == '\0') return PassForm::Empty;
    if (std::strncmp(stored, kHashedPassMarker, std::strlen(kHashedPassMarker)) != 0) return PassForm::Clear;
    Hashed h;
    return ParseHashed(stored, &h) ? PassForm::Hashed : PassForm::Damaged;
}

bool HashReleasePassword(const char* password, size_t length, uint32_t iterations, std::string* out) {
    out->clear();
    uint8_t salt[kPasswordSaltBytes];
    uint8_t key[kPasswordKeyBytes];
    if (!OsRandomBytes(salt, sizeof salt)) return false;
    const bool derived = OsPbkdf2Sha256(reinterpret_cast<const uint8_t*>(password), length, salt, sizeof salt,
                                        iterations, key, sizeof key);
    if (derived) {
        *out = std::string(kHashedPassMarker) + std::to_string(iterations) + "$" + EncodeBase64(salt, sizeof salt) +
               "$" + EncodeBase64(key, sizeof key);
    }
    WipeSecret(key, sizeof key);
    return derived;
}

bool ReleasePasswordMatches(const char* stored, const char* typed, size_t length) {
    switch (FormOfPass(stored)) {
        case PassForm::Clear:
            return SameBytes(reinterpret_cast<const uint8_t*>(stored), std::strlen(stored),
                             reinterpret_cast<const uint8_t*>(typed), length);
        case PassForm::Hashed: {
            Hashed h;
            ParseHashed(stored, &h);
            uint8_t key[kPasswordKeyBytes];
            const bool derived = OsPbkdf2Sha256(reinterpret_cast<const uint8_t*>(typed), length,
                                                reinterpret_cast<const uint8_t*>(h.salt.data()), h.salt.size(),
                                                h.iterations, key, sizeof key);
            const bool same = derived && SameBytes(key, sizeof key, reinterpret_cast<const uint8_t*>(h.key.data()),
                                                   h.key.size());
            WipeSecret(key, sizeof key);
            return same;
        }
        default:
            return false;  // no password, or a value no entry can match
    }
}

void WipeSecret(void* buffer, size_t size) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

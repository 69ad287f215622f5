// Under Wine: the program's own key derivation (bcrypt) against the published vectors, and the time of one password check.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/win.h"

namespace {

struct Vector {
    const char* password;
    const char* salt;
    unsigned iterations;
    unsigned length;
    const char* key;
};

const Vector kVectors[] = {
    {"passwd", "salt", 1, 64,
     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509"
     "112041d3a19783"},
    {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
};

}  // namespace

int main(int argc, char** argv) {
    int failures = 0;
    for (const Vector& v : kVectors) {
        uint8_t key[64];
        char hex[129] = "";
        const bool ok = OsPbkdf2Sha256(reinterpret_cast<const uint8_t*>(v.password), std::strlen(v.password),
                                       reinterpret_cast<const uint8_t*>(v.salt), std::strlen(v.salt), v.iterations,
                                       key, v.length);
        for (unsigned i = 0; ok && i < v.length; ++i) std::snprintf(hex + 2 * i, 3, "%02x", key[i]);
        const bool same = ok && std::strcmp(hex, v.key) == 0;
        std::printf("vector\t%s\t%u\t%s\n", v.password, v.iterations, same ? "ok" : "WRONG");
        if (!same) ++failures;
    }
    uint8_t random[16] = {};
    const bool random_ok = OsRandomBytes(random, sizeof random);
    std::printf("random\t%s\n", random_ok ? "ok" : "WRONG");
    if (!random_ok) ++failures;
    // One check at the count a stored password carries.
    const unsigned iterations = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 100000;
    uint8_t key[32];
    const DWORD before = GetTickCount();
    OsPbkdf2Sha256(reinterpret_cast<const uint8_t*>("a password"), 10, random, sizeof random, iterations, key, sizeof key);
    std::printf("check\t%u\t%lu ms\n", iterations, static_cast<unsigned long>(GetTickCount() - before));
    return failures == 0 ? 0 : 1;
}

// The release password: the platform's PBKDF2 against published vectors, the hashed form, and both forms' checks.
#include "restriction/password.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host_crypto.h"
#include "platform/platform.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

struct Vector {
    const char* password;
    const char* salt;
    uint32_t iterations;
    size_t length;
    const char* key;
};

// PBKDF2-HMAC-SHA256 vectors as published (RFC 7914, section 11, and the widely used set for SHA-256).
TEST(Pbkdf2Test, ThePlatformDerivesThePublishedKeys) {
    const Vector vectors[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509"
         "112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078"
         "478f62b397f33c8d"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.password);
        std::vector<uint8_t> key(v.length);
        ASSERT_TRUE(OsPbkdf2Sha256(reinterpret_cast<const uint8_t*>(v.password), std::strlen(v.password),
                                   reinterpret_cast<const uint8_t*>(v.salt), std::strlen(v.salt), v.iterations,
                                   key.data(), key.size()));
        EXPECT_EQ(Hex(key.data(), key.size()), v.key);
    }
}

class PasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The salt 00 01 .. 0F, so that the value can be checked against a key worked out elsewhere.
        HostSetRandomSource([](uint8_t* out, size_t length) {
            for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(i);
            return true;
        });
    }
    void TearDown() override { HostSetRandomSource(nullptr); }
    static std::string Hash(const char* password, uint32_t iterations = 1000) {
        std::string out;
        EXPECT_TRUE(HashReleasePassword(password, std::strlen(password), iterations, &out));
        return out;
    }
};

TEST_F(PasswordTest, TheHashedFormHoldsCountSaltAndKey) {
    EXPECT_EQ(Hash("secret"), "$pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$Tvsru20utY6o3q7VRBeuL9h/1QqKhWhwk2PaYNRWBgY");
    EXPECT_EQ(Hash("ダンナの秘密"), "$pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$4uglr9yFcGJosN/j7HppXg4FfHyrReghA9UiIbVfdXY");
    const std::string full = Hash("x", kPasswordIterations);
    EXPECT_EQ(full.rfind("$pbkdf2-sha256$100000$", 0), 0u);
    EXPECT_LT(full.size(), 255u);
    EXPECT_EQ(FormOfPass(full.c_str()), PassForm::Hashed);
}

TEST_F(PasswordTest, NoSaltNoHash) {
    HostSetRandomSource([](uint8_t*, size_t) { return false; });
    std::string out = "old";
    EXPECT_FALSE(HashReleasePassword("secret", 6, 1000, &out));
    EXPECT_EQ(out, "");
}

struct MatchCase {
    const char* name;
    std::string stored;
    std::string typed;
    bool releases;
};

TEST_F(PasswordTest, BothFormsReleaseOnlyOnTheRightText) {
    const std::string longest(255, 'k');
    const std::string hashedSecret = Hash("secret");
    const std::string hashedLongest = Hash(longest.c_str());
    const std::string hashedJapanese = Hash("ダンナの秘密");
    const MatchCase cases[] = {
        {"ClearRight", "secret", "secret", true},
        {"ClearWrong", "secret", "secreT", false},
        {"ClearLonger", "secret", "secret!", false},
        {"ClearShorter", "secret", "secre", false},
        {"ClearEmptyEntry", "secret", "", false},
        {"Clear255Bytes", longest, longest, true},
        {"ClearJapanese", "ダンナの秘密", "ダンナの秘密", true},
        {"HashedRight", hashedSecret, "secret", true},
        {"HashedWrong", hashedSecret, "Secret", false},
        {"HashedEmptyEntry", hashedSecret, "", false},
        {"Hashed255Bytes", hashedLongest, longest, true},
        {"HashedJapanese", hashedJapanese, "ダンナの秘密", true},
        // The hashed text typed in is no password.
        {"HashedValueTyped", hashedSecret, hashedSecret, false},
        {"NoPassword", "", "", false},
        // Damaged values release nothing and crash nothing.
        {"BadCount", "$pbkdf2-sha256$abc$AAECAwQFBgcICQoLDA0ODw$Tvsru20utY6o3q7VRBeuL9h/1QqKhWhwk2PaYNRWBgY", "secret", false},
        {"ZeroCount", "$pbkdf2-sha256$0$AAECAwQFBgcICQoLDA0ODw$Tvsru20utY6o3q7VRBeuL9h/1QqKhWhwk2PaYNRWBgY", "secret", false},
        {"HugeCount", "$pbkdf2-sha256$999999999$AAECAwQFBgcICQoLDA0ODw$Tvsru20utY6o3q7VRBeuL9h/1QqKhWhwk2PaYNRWBgY", "secret", false},
        {"ShortKey", "$pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$Tvsru20utY6o3q7V", "secret", false},
        {"BadBase64", "$pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0O!w$Tvsru20utY6o3q7VRBeuL9h/1QqKhWhwk2PaYNRWBgY", "secret", false},
        {"MissingKey", "$pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw", "secret", false},
        {"ExtraPart", hashedSecret + "$x", "secret", false},
        {"MarkerOnly", "$pbkdf2-sha256$", "", false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReleasePasswordMatches(c.stored.c_str(), c.typed.data(), c.typed.size()), c.releases);
    }
    EXPECT_EQ(FormOfPass(cases[14].stored.c_str()), PassForm::Damaged);
    // Another marker is a clear password like any other text.
    EXPECT_EQ(FormOfPass("$pbkdf2-sha512$1$a$b"), PassForm::Clear);
}

TEST(Base64Test, RoundTripsAndRefusesOtherBytes) {
    for (size_t length = 0; length <= 7; ++length) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<uint8_t>(0xF0 + i * 3));
        std::string back;
        ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes.data(), bytes.size()), &back));
        EXPECT_EQ(back, std::string(bytes.begin(), bytes.end()));
    }
    std::string out;
    EXPECT_FALSE(DecodeBase64("AB=C", &out));
    EXPECT_FALSE(DecodeBase64("A", &out));
    EXPECT_FALSE(DecodeBase64("AB C", &out));
}

TEST(WipeTest, ABufferIsZeroAfterwards) {
    char typed[16] = "hunter2";
    WipeSecret(typed, sizeof typed);
    for (char c : typed) EXPECT_EQ(c, '\0');
}

}  // namespace

/*
 * Checks Base64 coding and Ed25519 verification against fixed vectors. Keys and signatures are
 * written as hex text and turned into bytes by one small helper. Good input is checked in each
 * test first, then input that differs from it in one respect, so a refusal can be laid to that
 * difference.
 */
#include "engine/base/Base64.h"
#include "engine/base/Signature.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

// Reads two digits at a time, so "d75a" gives the bytes 215 and 90. An odd last digit is dropped,
// and std::stoi throws where a pair starts with no hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Adding to i rather than subtracting from the size keeps empty text from wrapping around to a
    // huge bound.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(Base64Test, RoundTripsTheStandardVectors) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(AsBytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), ToBytes(plain)) << encoded;
    }
    // Line breaks between and after the groups of four are skipped.
    EXPECT_EQ(Base64::Decode("Zm9v\nYmFy\n"), ToBytes("foobar"));
    // In turn: a group of three characters, padding before a digit, a character outside the
    // alphabet, and a lone digit, whose 6 bits do not make a byte.
    for (const std::string_view broken : {"Zm9", "Zm=v", "Zm9v*", "Z==="}) {
        EXPECT_EQ(Base64::Decode(broken), std::nullopt) << broken;
    }
}

// The first two test vectors of the Ed25519 definition.
TEST(SignatureTest, AcceptsOnlyTheSignatureOfTheExactBytes) {
    const Bytes key = FromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const Bytes signature = FromHex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bb"
        "e24655141438e7a100b");
    const Bytes otherKey = FromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const Bytes otherSignature = FromHex(
        "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302"
        "aeeb00d291612bb0c00");
    const Bytes otherMessage = {0x72};

    EXPECT_TRUE(Signature::VerifyEd25519({}, signature, key));
    EXPECT_TRUE(Signature::VerifyEd25519(otherMessage, otherSignature, otherKey));

    // Starting from an accepted triple, each call changes one part: the message, the signature,
    // the key, then the length of the signature (63 of 64 bytes) and of the key (31 of 32).
    EXPECT_FALSE(Signature::VerifyEd25519(otherMessage, signature, key));
    EXPECT_FALSE(Signature::VerifyEd25519({}, otherSignature, key));
    EXPECT_FALSE(Signature::VerifyEd25519({}, signature, otherKey));
    EXPECT_FALSE(Signature::VerifyEd25519({}, ByteView(signature).first(63), key));
    EXPECT_FALSE(Signature::VerifyEd25519({}, signature, ByteView(key).first(31)));
}

}  // namespace
}  // namespace Engine

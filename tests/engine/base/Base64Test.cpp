/*
 * Checks Base64 encoding against fixed text pairs, and that decoding ignores line breaks but
 * rejects malformed input.
 */
#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "engine/base/Error.h"

namespace Engine {
namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // RFC 4648, section 10.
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
        EXPECT_EQ(AsText(Base64::Decode(encoded).value()), plain);
    }
    EXPECT_EQ(AsText(Base64::Decode("Zm9v\nYmFy\r\n").value()), "foobar");
    // The bits regroup as 111110, 111111 and 1111 padded with 00, so 62, 63 and 60 select '+', '/'
    // and '8', covering both symbols that URL-safe alphabets replace.
    EXPECT_EQ(Base64::Encode(Bytes{0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, RefusesWhatIsNoBase64) {
    for (const std::string_view bad : {"Zm9v!", "Z", "Zg=a", "Zg===", "=Zg=", "Zm9vYg==Zg=="}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace Engine

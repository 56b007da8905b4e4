#include "core/content/Encrypter.h"
#include "engine/device/Settings.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class EncrypterTest : public Testing::EngineTest {};

TEST_F(EncrypterTest, MarksAndScramblesWithTheKey) {
    Engine::Bytes data{'a', 'b', 'c'};

    const Engine::Bytes scrambled = Encrypter::Encrypt(data);

    // "q7&" are the first three characters of the shipped key.
    const Engine::Bytes expected{'a' ^ 'q', 'b' ^ '7', 'c' ^ '&'};
    EXPECT_THAT(scrambled, ElementsAre(0x4A, 0xDF, 0x92, 0xEC, expected[0], expected[1], expected[2]));
    EXPECT_EQ(data, expected);
    EXPECT_THAT(Encrypter::Decrypt(scrambled), ElementsAre('a', 'b', 'c'));
}

TEST_F(EncrypterTest, TheKeyRepeatsOverLongData) {
    Engine::Bytes data(40, 0);

    const Engine::Bytes scrambled = Encrypter::Encrypt(data);

    const std::string key = "q7&Lm^x2=Rb9+Tc";
    ASSERT_EQ(scrambled.size(), 44u);
    EXPECT_EQ(scrambled[4 + 15], key[0]);
    EXPECT_EQ(scrambled[4 + 39], key[39 % 15]);
    EXPECT_EQ(Encrypter::Decrypt(scrambled), Engine::Bytes(40, 0));
}

TEST_F(EncrypterTest, PassesUnmarkedAndShortDataThrough) {
    const Engine::Bytes unmarked(20, 7);
    const Engine::Bytes header(Encrypter::EncryptedHeader.begin(), Encrypter::EncryptedHeader.end());

    EXPECT_EQ(Encrypter::Decrypt(unmarked), unmarked);
    EXPECT_EQ(Encrypter::Decrypt(header), header);
    EXPECT_TRUE(Encrypter::Decrypt({}).empty());
    EXPECT_FALSE(Encrypter::IsEncryptedHeader(Engine::Bytes{0x4A, 0xDF, 0x92}));
    EXPECT_TRUE(Encrypter::IsEncryptedHeader(header));
}

TEST_F(EncrypterTest, EmptyDataBecomesTheBareMark) {
    const Engine::Bytes scrambled = Encrypter::Encrypt({});

    EXPECT_THAT(scrambled, ElementsAreArray(Encrypter::EncryptedHeader));
    EXPECT_EQ(Encrypter::Decrypt(scrambled), scrambled);
}

TEST_F(EncrypterTest, TheKeyIsASetting) {
    Engine::Settings::Set("encrypter.key", "AB");
    Engine::Bytes data{1, 2, 3};

    const Engine::Bytes scrambled = Encrypter::Encrypt(data);

    EXPECT_THAT(scrambled, ElementsAre(0x4A, 0xDF, 0x92, 0xEC, 1 ^ 'A', 2 ^ 'B', 3 ^ 'A'));
}

TEST_F(EncrypterTest, ScramblesAFileIntoANewFolder) {
    const Engine::Path source = folder.Write("plain.txt", "secret");
    folder.Write("out/deep/scrambled.bin", "an older and longer file");
    const Engine::Path target = folder / "out/deep/scrambled.bin";

    Encrypter::EncryptFile(source, target);

    const Engine::Bytes written = Engine::Files::ReadBytes(target);
    EXPECT_EQ(written.size(), 4u + 6u);
    EXPECT_EQ(Engine::AsText(Encrypter::Decrypt(written)), "secret");
    EXPECT_THROW(Encrypter::EncryptFile(folder / "missing", folder / "x"), Engine::Error);
}

}  // namespace
}  // namespace Corvane

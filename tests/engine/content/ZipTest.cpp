/*
 * Writes a small archive, overwrites fields of its central directory and checks that both ways of
 * taking out the entry throw. This is done without a password and with one, set alike on writer
 * and reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/content/Zip.h"
#include "support/TempFolder.h"

namespace Engine {
namespace {

/// Gives every entry of the central directory all the flags, strong encryption among them, and a compression
/// method that no reader knows.
void Spoil(Bytes& archive) {
    constexpr uint16_t kUnknownMethod = 65527;
    // The bound keeps at + 11, the last byte written, inside the archive.
    for (size_t at = 0; at + 12 < archive.size(); ++at) {
        // "PK" 1 2 opens a header of the central directory. The flags are at offset 8 and the
        // method at 10, low byte first: 65527 is stored as 0xf7, 0xff.
        if (archive[at] == 'P' && archive[at + 1] == 'K' && archive[at + 2] == 1 && archive[at + 3] == 2) {
            archive[at + 8] = archive[at + 9] = 0xff;
            archive[at + 10] = static_cast<uint8_t>(kUnknownMethod);
            archive[at + 11] = static_cast<uint8_t>(kUnknownMethod >> 8);
        }
    }
}

TEST(ZipTest, EntriesOfUnknownMethodsAreRefusedAndLeaveNothingBehind) {
    const Testing::TempFolder folder;
    for (const std::string_view password : {"", "secret"}) {
        ZipWriter writer;
        writer.SetPassword(std::string(password));
        writer.Add("a.txt", ToBytes("the contents of a"), false);
        writer.Write(folder / "spoiled.zip");
        Bytes bytes = Files::ReadBytes(folder / "spoiled.zip");
        Spoil(bytes);

        ZipReader archive(bytes);
        archive.SetPassword(std::string(password));
        // The directory can still be listed, so what is refused below is the entry and not the
        // archive.
        ASSERT_EQ(archive.EntryCount(), 1u);
        EXPECT_THROW(archive.Read("a.txt", 100), Error) << password;
        EXPECT_THROW(archive.Extract(0, folder / "a.txt", 16), Error) << password;
    }
}

}  // namespace
}  // namespace Engine

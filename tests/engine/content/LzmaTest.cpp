#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/content/Lzma.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace Engine {
namespace {

/// Cells of a small map: runs of kinds, as a painted map has them.
Bytes Cells() {
    Bytes cells;
    for (int i = 0; i < 5000; ++i) {
        cells.push_back(static_cast<uint8_t>((i / 37 + i / 1000) % 11));
    }
    return cells;
}

/// The long form that xz reads and writes: the 8 bytes of size at offset 5, here unknown.
Bytes WithSize(const Bytes& stream) {
    Bytes full(stream.begin(), stream.begin() + 5);
    full.insert(full.end(), 8, 0xff);
    full.insert(full.end(), stream.begin() + 5, stream.end());
    return full;
}

TEST(LzmaTest, StreamsRoundTripAndSpeakWithXz) {
    Testing::TempFolder folder;
    const Bytes cells = Cells();
    const Bytes ours = Lzma::Compress(cells);
    EXPECT_LT(ours.size(), cells.size() / 4);
    EXPECT_EQ(Lzma::Decompress(ours, cells.size()), cells);
    // The dictionary fits the data, to the power of two above it: the reader of 5000 cells needs 8 KiB, not 8 MiB.
    EXPECT_EQ(ours[1] | ours[2] << 8 | ours[3] << 16 | ours[4] << 24, 8192);

    Files::Write(folder / "ours.lzma", WithSize(ours));
    Files::Write(folder / "cells", cells);
    const auto decoded = Testing::Process::Run({"sh", "-c",
                                                "cd '" + (folder / "").string() +
                                                    "' && xz --format=lzma -dc ours.lzma > ours.out && "
                                                    "xz --format=lzma -c cells > theirs.lzma"});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
    EXPECT_EQ(Files::ReadBytes(folder / "ours.out"), cells);

    Bytes theirs = Files::ReadBytes(folder / "theirs.lzma");
    theirs.erase(theirs.begin() + 5, theirs.begin() + 13);
    EXPECT_EQ(Lzma::Decompress(theirs, cells.size()), cells);
}

TEST(LzmaTest, DecodingStopsAtItsBoundAndRefusesBadStreams) {
    const Bytes cells = Cells();
    const Bytes stream = Lzma::Compress(cells);
    EXPECT_EQ(Lzma::Decompress(stream, 100), Bytes(cells.begin(), cells.begin() + 100));
    EXPECT_TRUE(Lzma::Decompress(stream, 0).empty());

    EXPECT_THAT([&] { Lzma::Decompress(Bytes(stream.begin(), stream.begin() + 4), 10); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("input .lzma is too short")));
    EXPECT_THROW(Lzma::Decompress(Bytes(stream.begin(), stream.begin() + stream.size() / 2), cells.size()), Error);
    Bytes damaged = stream;
    damaged[0] = 0xff;
    EXPECT_THROW(Lzma::Decompress(damaged, cells.size()), Error);
}

}  // namespace
}  // namespace Engine

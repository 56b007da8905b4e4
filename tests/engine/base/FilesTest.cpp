/*
 * Tests the file helpers on real folders under the test temp directory. The sweep test plants
 * temporary files whose names carry process ids, then checks that only those of an ended process
 * disappear. The reading test covers large, empty, missing and size-limited files. Each test
 * clears its folder first, so leftovers from an aborted run cannot affect it.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Error.h"
#include "engine/base/Files.h"

namespace Engine {
namespace {

/// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips exit handlers and stream flushing, which would otherwise repeat the parent's
        // buffered output.
        _exit(0);
    }
    // Until it is waited for, the child stays a zombie whose id still counts as existing.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(FilesTest, SweepsOnlyTheAsideFilesOfWritersThatAreGone) {
    const Path folder = std::filesystem::path(testing::TempDir()) / "sweep";
    std::filesystem::remove_all(folder);
    const std::string dead = std::to_string(EndedProcess());
    // The parent process serves as another living writer.
    const std::string alive = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    const std::vector<std::string> gone = {".fx-0a1b." + dead + ".tmp", "ui/.main-77." + dead + ".tmp"};
    // These names belong to living writers, lack a process id, have an id that is not wholly
    // numeric, or do not end in ".tmp".
    const std::vector<std::string> kept = {
        "fx-0a1b",     ".fx-0a1b." + alive + ".tmp", ".fx-0a1b." + own + ".tmp", "notes.tmp", ".x.tmp",
        ".x.12ab.tmp", ".x." + dead + ".tmp.part"};
    for (const std::string& name : gone) {
        Files::Write(folder / name, "cut");
    }
    for (const std::string& name : kept) {
        Files::Write(folder / name, "whole");
    }
    // A linked folder holding an aside file of the same dead writer.
    const Path outside = std::filesystem::path(testing::TempDir()) / (".outside." + dead + ".tmp");
    Files::Write(outside, "elsewhere");
    // The link leads to the parent of the swept folder, so following it would reach the outside
    // file and also loop back here.
    std::filesystem::create_directory_symlink(std::filesystem::path(testing::TempDir()), folder / "linked");

    EXPECT_EQ(Files::SweepAsideFiles(folder), 2);

    for (const std::string& name : gone) {
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(Files::IsFile(folder / name)) << name;
    }
    EXPECT_TRUE(Files::IsFile(outside)) << "a linked folder is not entered";
    EXPECT_EQ(Files::SweepAsideFiles(folder / "missing"), 0);
    std::filesystem::remove(outside);
    // remove_all deletes the link itself and leaves its target alone.
    std::filesystem::remove_all(folder);
}

TEST(FilesTest, ReadsWholeFilesAndRefusesWhatIsNoFile) {
    const Path folder = std::filesystem::path(testing::TempDir()) / "whole";
    std::filesystem::remove_all(folder);
    std::string large(300'000, 'x');
    // An embedded zero byte shows that reading goes by length and does not stop at a terminator.
    large[123'456] = '\0';
    Files::Write(folder / "large.bin", large);
    Files::Write(folder / "empty.txt", "");

    EXPECT_EQ(Files::ReadText(folder / "large.bin"), large);
    EXPECT_EQ(Files::ReadBytes(folder / "large.bin").size(), large.size());
    EXPECT_EQ(Files::ReadText(folder / "empty.txt"), "");
    EXPECT_EQ(Files::ReadBytesUpTo(folder / "large.bin", large.size()), Files::ReadBytes(folder / "large.bin"));
    // The limit is inclusive: a file of exactly that size is read, and one byte more gives nullopt
    // instead of a truncated result.
    EXPECT_EQ(Files::ReadBytesUpTo(folder / "large.bin", large.size() - 1), std::nullopt);
    for (const Path& bad : {folder / "missing.txt", folder}) {
        SCOPED_TRACE(bad.string());
        EXPECT_THROW(Files::ReadBytes(bad), Error);
        EXPECT_THROW(Files::ReadBytesUpTo(bad, 1 << 20), Error);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Engine

/*
 * Tests the crash report files. One test sets the channel, version, app, user and scene first,
 * because a report opens with them, and compares the whole text. The other lets a child process
 * die of an exception and reads the report it left on disk.
 */
#include "core/root/CrashReport.h"
#include "engine/device/Application.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

class CrashReportTest : public Testing::EngineTest {};

TEST_F(CrashReportTest, AReportTellsWhoWhereAndWhat) {
    CrashReport::Configure({.channel = "10086", .version = "1.2.3"});
    CrashReport::Init("0123456789");
    CrashReport::SetUserID("player-7");
    CrashReport::SetSceneID(4);

    const Engine::Path first = CrashReport::Report("boom");
    const Engine::Path second = CrashReport::Report("again");

    // Two reports of one run need different paths, or the second would replace the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), folder / "data" / CrashReport::kFolder);
    EXPECT_EQ(Engine::Files::ReadText(first),
              "app: 0123456789\nchannel: 10086\nversion: 1.2.3\nuser: player-7\nscene: 4\n\nboom\n");
}

TEST(CrashReportDeathTest, AnUncaughtExceptionLeavesAReport) {
    Testing::TempFolder data;
    // The block runs in a child process, so the engine and its handler live only there and the
    // parent sees just the folder.
    EXPECT_DEATH(
        {
            Engine::Runtime runtime({.frameStep = 0.02});
            Engine::Application::SetFolders(data.Root(), data / "data");
            CrashReport::EnableUncaughtExceptionHandler();
            try {
                throw std::runtime_error("nobody caught me");
            } catch (...) {
                // Terminating inside the catch block keeps the exception current, so the handler
                // can still read its text.
                std::terminate();
            }
        },
        "");
    const auto reports = Engine::Files::ListRecursively(data / "data" / CrashReport::kFolder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(Engine::Files::ReadText(data / "data" / CrashReport::kFolder / reports[0]),
                testing::HasSubstr("uncaught exception: nobody caught me"));
}

}  // namespace
}  // namespace Corvane

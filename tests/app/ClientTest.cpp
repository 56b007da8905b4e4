/*
 * Runs the packed client as a separate process and judges it from outside, by exit code, printed
 * output and the files it leaves. Most tests write a Lua startup script into the package sources,
 * pack them and start the program. The script prints values and often picks its own exit code, so
 * that a particular code proves the script got that far. Tests that need their own environment, a
 * signal or a display pack first and then start the process themselves.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/JsonCursor.h"
#include "engine/base/Text.h"
#include "support/PackageTest.h"
#include "support/Sanitizers.h"
#include "support/VirtualDisplay.h"

namespace Testing {
namespace {

using testing::HasSubstr;

class ClientTest : public PackageTest {
protected:
    // Adds the Lua code as the package's startup script; it has to come before Pack or PackAndRun,
    // which build the package from the sources.
    void Startup(std::string_view code) const { AddSource("lua/lib/startup.lua", code); }
};

TEST_F(ClientTest, AStartupScriptAloneMakesAPackageThatRuns) {
    Startup(R"(
        print("frame", Engine.Time.frameCount)
        local go = Engine.GameObject("made")
        go.transform.position = Engine.Vector3(1, 2, 3)
        print(go.transform.position, Engine.IsAlive(go))
        function GameUpdate()
            if Engine.Time.frameCount == 5 then
                print("delta", Engine.Time.deltaTime)
                Engine.Application.Quit(7)
            end
        end
    )");

    // The limit of 100 frames ends the run if the script's Quit at frame 5 never comes, and then
    // the code is not 7.
    const Process::Result run = PackAndRun({"--frames", "100"});

    EXPECT_EQ(run.exitCode, 7) << run.output;
    EXPECT_THAT(run.output, HasSubstr("(1, 2, 3)\ttrue"));
    // Only the leading digits are compared: 0.02 held in single precision shows as slightly less
    // than 0.02 in Lua's double numbers.
    EXPECT_THAT(run.output, HasSubstr("delta\t0.019999"));
}

TEST_F(ClientTest, ScriptsGetEveryBeat) {
    Startup(R"(
        local counts = {update = 0, late = 0, fixed = 0}
        UpdateBeat:Add(function() counts.update = counts.update + 1 end)
        LateUpdateBeat:Add(function() counts.late = counts.late + 1 end)
        FixedUpdateBeat:Add(function(step) counts.fixed = counts.fixed + step end)
        function GameLateUpdate()
            if counts.late == 10 then
                print(string.format("beats %d %d %.2f", counts.update, counts.late, counts.fixed))
                Engine.Application.Quit(0)
            end
        end
    )");

    const Process::Result run = PackAndRun({"--frames", "100"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The fixed steps sum to 0.20 over ten frames, which is 0.02 a frame, so the fixed beat has
    // kept pace with the updates.
    EXPECT_THAT(run.output, HasSubstr("beats 10 10 0.20"));
}

TEST_F(ClientTest, AFailingFrameIsLoggedAndTheNextOneRuns) {
    // Frame 2 raises an error, frame 4 removes the global beat, and frame 6 quits with 3, a code
    // that shows later frames still ran.
    Startup(R"(
        function GameUpdate()
            if Engine.Time.frameCount == 2 then error("frame two broke") end
            if Engine.Time.frameCount == 4 then UpdateBeat = nil end
        end
        function GameLateUpdate()
            if Engine.Time.frameCount == 6 then Engine.Application.Quit(3) end
        end
    )");

    const Process::Result run = PackAndRun({"--frames", "20"});

    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_THAT(run.output, HasSubstr("frame two broke"));
    // The looper holds the beat that it found at its start, whatever the global says later.
    EXPECT_THAT(run.output, testing::Not(HasSubstr("Lua table UpdateBeat not exists")));
}

TEST_F(ClientTest, AHeadlessClientMixesIntoMemoryWithoutAskingForASoundDevice) {
    Startup(R"(
        Engine.GameObject("ears"):AddComponent(Engine.AudioListener)
        print("listening")
    )");
    // Packed separately, as the command below is put together by hand.
    ASSERT_EQ(Pack().exitCode, 0);

    // Without a fixed step, which would mix into memory by itself. The sound library's trace names every backend
    // that it starts: only its null one may be among them.
    const Process::Result run =
        Process::Run({"env", "ALSOFT_LOGLEVEL=3", ProgramPath("corvane"), "--package", folder / "package", "--data",
                      folder / "data", "--headless", "--frames", "3"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("listening"));
    // A named object, since the iterators keep a pointer to the expression while they walk the
    // output.
    const std::regex started(R"re(Initialized backend "([^"]*)")re");
    std::vector<std::string> backends;
    for (auto match = std::sregex_iterator(run.output.begin(), run.output.end(), started);
         match != std::sregex_iterator(); ++match) {
        backends.push_back((*match)[1]);
    }
    // Exactly one match is wanted: no backend at all fails as well as a second one.
    EXPECT_THAT(backends, testing::ElementsAre("null")) << run.output;
}

TEST_F(ClientTest, FramesEndTheRunAndSettingsCanBeOverridden) {
    Startup(R"(print("name is " .. Engine.Settings.GetText("app.name", "?")))");
    AddSource("settings.json", R"({"app": {"name": "Packaged"}})");

    const Process::Result packaged = PackAndRun({"--frames", "3", "--size", "320x200"});
    // Starts the package that the run before has packed; the flag must win over the value in
    // settings.json.
    const Process::Result overridden = Process::Run(ClientCommand({"--frames", "3", "--set", "app.name=Flag"}));

    EXPECT_EQ(packaged.exitCode, 0) << packaged.output;
    EXPECT_THAT(packaged.output, HasSubstr("name is Packaged"));
    EXPECT_THAT(overridden.output, HasSubstr("name is Flag"));
}

TEST_F(ClientTest, BadStartsSayWhyInOneLine) {
    // An empty script is enough for a valid package, which leaves the added flag as the only fault
    // in the cases built with ClientCommand.
    Startup("");
    ASSERT_EQ(Pack().exitCode, 0);
    folder.Write("broken/settings.json", "{bad");
    // Commands built from ProgramPath choose the package themselves or leave it out. The last one
    // lacks a package too, yet the unknown flag is what must be named. Among the settings,
    // "net..port" has an empty part in its path and "=1" an empty name.
    const struct {
        std::vector<std::string> command;
        std::string_view says;
    } cases[] = {
        {{ProgramPath("corvane"), "--package", folder / "nowhere", "--headless"}, "is no package"},
        {{ProgramPath("corvane"), "--package", folder / "broken", "--headless"}, "settings.json: parse error"},
        {ClientCommand({"--bogus"}), "--bogus"},
        {ClientCommand({"--size", "12"}), "--size"},
        {ClientCommand({"--frames", "-1"}), "--frames"},
        {ClientCommand({"--set", "novalue"}), "--set"},
        {ClientCommand({"--set", "net..port=1"}), "--set"},
        {ClientCommand({"--set", "=1"}), "--set"},
        {ClientCommand({"--set", "app.debug=maybe"}), "The setting \"app.debug\" must be true or false"},
        {ClientCommand({"--fixed-step", "0"}), "--fixed-step"},
        {{ProgramPath("corvane"), "--headless"}, "--package is required"},
        {{ProgramPath("corvane"), "--bogus"}, "--bogus"},
    };
    for (const auto& [command, says] : cases) {
        SCOPED_TRACE(says);
        const Process::Result run = Process::Run(command);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_THAT(run.output, HasSubstr(says));
        // One newline in the whole output means one line of message and nothing around it.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

TEST_F(ClientTest, HelpListsTheFlags) {
    // Help needs no package and counts as success, unlike the call without a package in the test
    // above.
    const Process::Result help = Process::Run({ProgramPath("corvane"), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--package", "--data", "--headless", "--size", "--frames", "--fixed-step", "--set"}) {
        EXPECT_THAT(help.output, HasSubstr(flag));
    }
}

TEST_F(ClientTest, ATerminationSignalQuitsCleanly) {
    // The flush sends the line out at once; output into a pipe is otherwise buffered, and the test
    // would go on waiting for it.
    Startup(R"(
        local quitting = Engine.GameObject("watcher")
        print("running")
        io.stdout:flush()
    )");
    ASSERT_EQ(Pack().exitCode, 0);

    // No frame limit is passed here, so the signal is what ends the run. The wait makes sure that
    // the script has run before the signal arrives; code 0 tells an orderly quit from death by the
    // signal.
    for (const int signal : {SIGTERM, SIGINT}) {
        Process client(ClientCommand({}));
        ASSERT_TRUE(client.WaitForOutput("running"));
        client.Signal(signal);
        EXPECT_EQ(client.Wait().exitCode, 0);
    }
}

TEST_F(ClientTest, KillingTheClientLeavesTheLastOrTheNextSave) {
    // Each frame saves its number twice over: as an integer and as 5000 copies of seven digits,
    // 35,000 characters. A file mixed from two saves would show up as a mismatch. The line is
    // printed after Save, so seeing it means that this save call has returned.
    Startup(R"(
        function GameUpdate()
            local n = Engine.Time.frameCount
            Engine.Preferences.SetInt("n", n)
            Engine.Preferences.SetString("text", string.rep(string.format("%07d", n), 5000))
            Engine.Preferences.Save()
            print("saved " .. n)
            io.stdout:flush()
        end
    )");
    ASSERT_EQ(Pack().exitCode, 0);

    for (const int saves : {3, 17, 40}) {
        SCOPED_TRACE(saves);
        Process client(ClientCommand({}));
        ASSERT_TRUE(client.WaitForOutput(fmt::format("saved {}\n", saves)));
        // SIGKILL cannot be caught, so the client gets no chance to finish or tidy up a save.
        client.Signal(SIGKILL);
        client.Wait();

        const Engine::Json document = Engine::Json::Parse(Engine::Files::ReadText(folder / "data/preferences.json"));
        std::map<std::string, std::string> values;
        // Each entry is a triple of name, type and value; integers become text so that one map
        // holds both kinds.
        Engine::JsonCursor(document).ForEachElement([&](const Engine::JsonCursor& entry) {
            values[std::string(entry.At(0).Text())] =
                entry.At(1).Text() == "int" ? std::to_string(entry.At(2).Int()) : std::string(entry.At(2).Text());
        });
        ASSERT_TRUE(values.contains("n"));
        // The client may have saved again between the printed line and the signal, so a later
        // number is right too.
        EXPECT_GE(std::stoi(values["n"]), saves);
        std::string expected;
        // For n = 17 each copy is "0000017", the same padding that the script's %07d gives.
        for (int copy = 0; copy < 5000; ++copy) {
            expected += fmt::format("{:07}", std::stoi(values["n"]));
        }
        EXPECT_EQ(values["text"], expected);
    }
}

TEST_F(ClientTest, AHeadlessClientDrawingEveryFrameHoldsItsMemory) {
    // A wall and an overlay panel fill the screen each frame; the resident size after frame 450 must stay near that
    // after frame 50.
    Startup(R"lua(
        local camera = Engine.GameObject("eye"):AddComponent(Engine.Camera)
        camera.transform.position = Engine.Vector3(0, 0, -3)
        local mesh = Engine.Mesh()
        mesh.vertices = {Engine.Vector3(-9, -9, 0), Engine.Vector3(-9, 9, 0), Engine.Vector3(9, -9, 0), Engine.Vector3(9, 9, 0)}
        mesh.triangles = {0, 1, 2, 2, 1, 3}
        local wall = Engine.GameObject("wall")
        wall:AddComponent(Engine.MeshFilter).sharedMesh = mesh
        wall:AddComponent(Engine.MeshRenderer).sharedMaterial = Engine.Material(Engine.Shader.Find("Corvane/Unlit"))
        local screen = Engine.GameObject.New("screen")
        screen:AddComponent(Engine.Canvas)
        local panel = Engine.GameObject.New("panel", screen.transform):AddComponent(Engine.Image)
        panel:GetComponent(Engine.RectTransform).sizeDelta = Engine.Vector2.New(600, 400)
        local function resident()
            for line in io.lines("/proc/self/status") do
                local kilobytes = line:match("^VmRSS:%s*(%d+)")
                if kilobytes then return tonumber(kilobytes) end
            end
        end
        local early
        function GameUpdate()
            if Engine.Time.frameCount == 50 then early = resident() end
            if Engine.Time.frameCount == 450 then
                print(string.format("grew %d KB", resident() - early))
                Engine.Application.Quit(0)
            end
        end
    )lua");

    ASSERT_EQ(Pack().exitCode, 0);
    // Memory that the address sanitizer holds back after it is freed would count as growth.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // The 500 frames leave the script room to reach its measurement at frame 450 and quit by
    // itself.
    std::vector<std::string> command = ClientCommand({"--frames", "500", "--size", "640x480"});
    // Options already in the environment are kept, and the extra one is appended after a colon,
    // the separator of that list.
    command.insert(command.begin(),
                   {"env", std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":quarantine_size_mb=0"});
    const Process::Result run = Process::Run(command);

    ASSERT_EQ(run.exitCode, 0) << run.output;
    int grown = 0;
    // sscanf returns how many values it read, so 1 means that the figure was found.
    ASSERT_EQ(std::sscanf(run.output.substr(run.output.find("grew ")).c_str(), "grew %d KB", &grown), 1);
#ifdef CORVANE_THREAD_SANITIZER
    // The thread sanitizer's runtime keeps a history of every thread's memory accesses in the same resident size,
    // and fills it over the first thousand frames of a client with dozens of threads: that growth says nothing of
    // the client's. The other builds hold the bound.
    GTEST_SKIP() << "resident size under the thread sanitizer: " << run.output;
#endif
    // The bound is 16 MB over 400 frames. One leaked 640 by 480 picture of four bytes a pixel,
    // 1200 KB, in every frame would make about 480,000 KB.
    EXPECT_LT(grown, 16 * 1024) << run.output;
}

TEST_F(ClientTest, AWindowHearsTheKeyboard) {
    Startup(R"(
        print("ready", Engine.Screen.width, Engine.Screen.height)
        io.stdout:flush()
        function GameUpdate()
            if Engine.Input.GetKeyDown(Engine.KeyCode.Space) then
                Engine.Application.Quit(5)
            end
        end
    )");
    ASSERT_EQ(Pack().exitCode, 0);
    // Declared before the client, so it is destroyed after it and the display outlives the window.
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.IsOpen());
    const std::string& display = screen.Environment();

    // The display's drivers and D-Bus keep memory to the end, which a leak check would take for ours.
    Process client({"env", display, "ASAN_OPTIONS=detect_leaks=0", ProgramPath("corvane"), "--package",
                    folder / "package", "--data", folder / "data", "--size", "320x240"});
    // The script's line shows that the window size reached it and that it is running before a key
    // is sent.
    ASSERT_TRUE(client.WaitForOutput("ready\t320\t240")) << client.Output();
    // The two --sync flags make xdotool wait, first for the window to exist and then for its
    // focus, so that the key press does not go astray.
    const Process::Result typed = Process::Run(
        {"env", display, "xdotool", "search", "--sync", "--name", "Corvane", "windowfocus", "--sync", "key", "space"});

    EXPECT_EQ(typed.exitCode, 0) << typed.output;
    // The script quits with 5 only on the space key, so this code shows that the key press
    // arrived.
    EXPECT_EQ(client.Wait().exitCode, 5) << client.Output();
}

TEST_F(ClientTest, TheDataFolderDefaultsToTheUsersOwn) {
    Startup(R"(
        Engine.Preferences.SetString("seen", "yes")
        Engine.Preferences.Save()
        print(Engine.Application.persistentDataPath)
    )");
    ASSERT_EQ(Pack().exitCode, 0);
    // Stands in for the user's data folder: the command below has no --data flag, and
    // XDG_DATA_HOME points here, so the default is checked without touching the real user's data.
    const std::string xdg = folder / "xdg";

    const Process::Result run = Process::Run({"env", "XDG_DATA_HOME=" + xdg, ProgramPath("corvane"), "--package",
                                              folder / "package", "--headless", "--frames", "2"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr(xdg + "/corvane"));
    // The test itself makes no such folder, so the client must have created it.
    EXPECT_TRUE(std::filesystem::exists(xdg + "/corvane"));
}

}  // namespace
}  // namespace Testing

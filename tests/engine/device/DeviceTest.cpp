/*
 * Checks preferences, settings, input and the application's events through their static
 * interfaces, from C++ and from scripts. Preferences are tested over several runtimes on one
 * folder, since what matters is what a later run reads back. Input is injected first and read
 * after a frame has been stepped, because a frame takes in what was injected before it.
 */
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using DeviceTest = Testing::EngineTest;

/// Each runtime is a run of the client on the same persistent folder.
class PreferencesTest : public testing::Test {
protected:
    struct Run {
        // The members are built before this body runs, so the services used here find the runtime
        // already there.
        explicit Run(const Testing::TempFolder& folder) {
            Service<Console>().writesToOutput = false;
            // The callback holds the address of this Run, which must therefore stay where it is
            // and not be copied or moved.
            Service<Console>().MessageReceived.Add([this](const LogMessage& message) { log.push_back(message.text); });
            std::filesystem::create_directories(folder / "package");
            Application::SetFolders(folder / "package", folder / "data");
        }

        Runtime runtime{{.frameStep = 0.02}};
        std::vector<std::string> log;
    };

    Testing::TempFolder folder;
};

TEST_F(PreferencesTest, TheyOutliveTheRuntime) {
    {
        // The inner block ends this run before the next begins, so the two runtimes do not
        // overlap. Save is not called: the values must reach the file through the frame step or
        // the end of the run.
        Run first(folder);
        Preferences::SetString("name", "a \"quoted\"\nline 中");
        Preferences::SetInt("level", -7);
        Preferences::SetFloat("volume", 0.25f);
        Preferences::SetInt("dropped", 1);
        Preferences::DeleteKey("dropped");
        first.runtime.StepFrame();
    }
    Run later(folder);

    EXPECT_EQ(Preferences::GetString("name"), "a \"quoted\"\nline 中");
    EXPECT_EQ(Preferences::GetInt("level"), -7);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_FALSE(Preferences::HasKey("dropped"));
    // The key exists but holds text, so asking for a number gives the fallback, just as a missing
    // key does.
    EXPECT_EQ(Preferences::GetInt("name", 3), 3);
    EXPECT_EQ(Preferences::GetString("missing", "fallback"), "fallback");
    EXPECT_THAT(later.log, testing::IsEmpty());
}

TEST_F(PreferencesTest, DamagedOnesStartAfresh) {
    // In turn: a text that is cut off, an object in place of the list, a row whose fields are
    // numbers, and a row that says "int" but holds text.
    for (const char* contents : {"[[\"a\", \"int\"", "{\"a\": 1}", "[[1, 2, 3]]", "[[\"a\", \"int\", \"x\"]]"}) {
        SCOPED_TRACE(contents);
        // Written before the run begins, so that the run finds the damaged file in place of its
        // preferences.
        folder.Write("data/preferences.json", contents);
        Run run(folder);

        EXPECT_FALSE(Preferences::HasKey("a"));
        Preferences::SetInt("b", 2);
        Preferences::Save();
        // One message for the whole run: neither setting a value nor saving complains again.
        ASSERT_EQ(run.log.size(), 1u);
        EXPECT_THAT(run.log[0], testing::HasSubstr("damaged"));
    }
    // Saving replaced the damaged file with one that holds the new key.
    EXPECT_THAT(Files::ReadText(folder / "data/preferences.json"), testing::HasSubstr("\"b\""));
}

TEST_F(DeviceTest, ScriptsReachPreferencesAndSettings) {
    Settings::Merge(R"({"net": {"host": "127.0.0.1", "port": 9000}, "app": {"debug": true}})");
    // Set after the merge, so it wins over the 9000 from the JSON, which was a number there and is
    // read as text here.
    Settings::Set("net.port", "9100");

    // 4 is the stored value and 10 the fallback of a key that does not exist, which makes 14.
    EXPECT_EQ(RunLua(R"(
        Engine.Preferences.SetInt("n", 4)
        return Engine.Preferences.GetInt("n") + Engine.Preferences.GetInt("none", 10))"),
              "14");
    EXPECT_EQ(RunLua(R"(return Engine.Settings.GetText("net.host"))"), "127.0.0.1");
    EXPECT_EQ(Settings::GetText("net.port"), "9100");
    EXPECT_TRUE(Application::IsDebugBuild());
    EXPECT_EQ(Settings::GetText("net.missing", "none"), "none");
}

// A press and its release injected within one frame are spread over two: the first frame shows the
// key going down and held, the second shows it going up, and the third shows nothing. A quick tap
// between frames is thus still seen.
TEST_F(DeviceTest, InjectedInputShowsFromTheNextFrameAndPressesAreNotLost) {
    Service<Input>();
    Input::InjectKey(KeyCode::Space, true);
    Input::InjectKey(KeyCode::Space, false);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    runtime.StepFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    runtime.StepFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    runtime.StepFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(DeviceTest, TouchesAndTheMouseAreInScreenPixels) {
    Service<Input>();
    Input::InjectMouseMove({10, 20});
    Input::InjectTouch(3, TouchPhase::Began, {5, 6});
    runtime.StepFrame();
    Input::InjectMouseMove({15, 18});
    Input::InjectTouch(3, TouchPhase::Moved, {8, 6});
    runtime.StepFrame();

    EXPECT_EQ(Input::MousePosition(), Vector2(15, 18));
    // Movement is measured against the frame before: (15, 18) less (10, 20) for the mouse, and (8,
    // 6) less (5, 6) for the touch.
    EXPECT_EQ(Input::MouseDelta(), Vector2(5, -2));
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_EQ(Input::Touches()[0].fingerId, 3);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::Touches()[0].deltaPosition, Vector2(3, 0));
    // Scripts count from 1, so touches[1] is the touch at index 0 above.
    EXPECT_EQ(RunLua("local t = Engine.Input.touches[1] return t.fingerId .. ' ' .. t.position.x"), "3 8");
}

TEST_F(DeviceTest, FocusAndPauseAreToldOnceEachChange) {
    // Records each callback as a word, so that one list shows both their order and their number.
    class Listener final : public Component {
    public:
        std::vector<std::string> heard;

    private:
        void OnApplicationFocus(bool focus) override { heard.push_back(focus ? "focus" : "blur"); }
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
        void OnLowMemory() override { heard.push_back("low"); }
    };
    const Ref<Listener> listener = GameObject::Create()->AddComponent<Listener>();

    Application::SetFocused(false);
    // Repeats the state that already holds, so nothing is heard. Focus and pause are kept apart:
    // resuming below does not bring the focus back.
    Application::SetFocused(false);
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::ReportLowMemory();
    Application::SetFocused(true);

    EXPECT_THAT(listener->heard, testing::ElementsAre("blur", "pause", "resume", "low", "focus"));
}

}  // namespace
}  // namespace Engine

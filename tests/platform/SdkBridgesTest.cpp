#include <thread>

#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/device/Window.h"
#include "engine/java/DesktopJava.h"
#include "engine/object/TypeRegistry.h"
#include "platform/ChannelAgent.h"
#include "platform/DeviceTool.h"
#include "platform/PlatformModule.h"
#include "platform/SdkScheduler.h"
#include "platform/SystemTools.h"
#include "platform/VoiceBridges.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using Engine::Java::Arguments;
using Engine::Java::DesktopJava;
using Engine::Java::Value;
using testing::ElementsAre;
using testing::IsEmpty;

/// Each call that reached Java: class, method and arguments, in a readable form.
std::vector<std::string> Described(const std::vector<DesktopJava::JavaCall>& calls) {
    std::vector<std::string> lines;
    for (const auto& call : calls) {
        std::string line = call.className + "." + call.method + "(";
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            line += (i ? ", " : "") + Engine::Java::Describe(call.arguments[i]);
        }
        lines.push_back(line + ")");
    }
    return lines;
}

class SdkBridgesTest : public Testing::EngineTest {
protected:
    SdkBridgesTest() : java(Started()) { RegisterPlatformTypes(types); }

    static DesktopJava& Started() {
        StartSdkBridges();
        return *DesktopJava::Installed();
    }

    /// The calls since the last look, described.
    std::vector<std::string> TakeCalls() {
        auto calls = Described(java.Calls());
        java.ClearCalls();
        return calls;
    }

    /// Calls a listener from the Java thread and steps until the answer has been delivered.
    void JavaCalls(const char* className, std::string method, Arguments arguments) {
        java.CallBack(java.ListenerOf(className), std::move(method), std::move(arguments));
        Settle();
    }

    void Settle() {
        java.WaitIdle();
        runtime.StepFrame();
    }

    DesktopJava& java;
};

TEST(SdkBridgesStartTest, TheFirstCallOfAProcessFindsTheDesktopReady) {
    Testing::LogCapture log;
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Settings::Set("channel.id", "first");
    EXPECT_EQ(ChannelAgent::GetChannelID(), "first");
    EXPECT_TRUE(SdkScheduler::Instance());
}

TEST_F(SdkBridgesTest, PostedCallbacksRunInOrderAfterTheFrameListenersAndFailuresAreSwallowed) {
    std::vector<std::string> trace;
    int throwingRuns = 0;
    SdkScheduler::AddFrameListener([&] {
        ++throwingRuns;
        throw Engine::Error("dropped");
    });
    SdkScheduler::AddFrameListener([&] { trace.push_back("listener"); });
    std::thread java([&] {
        SdkScheduler::PostTask([&] { trace.push_back("first"); });
        SdkScheduler::PostTask([] { throw Engine::Error("skipped"); });
        SdkScheduler::PostTask([&] { trace.push_back("second"); });
    });
    java.join();

    runtime.StepFrames(2);

    EXPECT_THAT(trace, ElementsAre("listener", "first", "second", "listener"));
    EXPECT_EQ(throwingRuns, 1);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(SdkBridgesTest, AListenerMayRemoveTheNextOneOrItselfDuringTheWalk) {
    std::vector<std::string> trace;
    SdkScheduler::ListenerHandle second = 0;
    SdkScheduler::ListenerHandle first = 0;
    first = SdkScheduler::AddFrameListener([&] {
        trace.push_back("first");
        SdkScheduler::RemoveFrameListener(second);
        SdkScheduler::RemoveFrameListener(first);
    });
    second = SdkScheduler::AddFrameListener([&] { trace.push_back("second"); });
    SdkScheduler::AddFrameListener([&] { trace.push_back("third"); });

    runtime.StepFrames(2);
    SdkScheduler::RemoveFrameListener(first);

    EXPECT_THAT(trace, ElementsAre("first", "third", "third"));
}

TEST_F(SdkBridgesTest, TheAgentIsFetchedAndGivenItsListenerOnceBeforeItsFirstCall) {
    Engine::Settings::Set("channel.id", "desk-7");
    EXPECT_EQ(ChannelAgent::GetChannelID(), "desk-7");
    ChannelAgent::GetAgentID();
    EXPECT_THAT(TakeCalls(), ElementsAre("com.corvane.channel.ChannelAgent.getInstance()",
                                         "com.corvane.channel.ChannelAgent.setEventListener(<proxy "
                                         "com.corvane.channel.ChannelListener>)",
                                         "com.corvane.channel.ChannelAgent.getChannelID()",
                                         "com.corvane.channel.ChannelAgent.getAgentID()"));
    EXPECT_EQ(ChannelAgent::GetEncryptKey(), "");
    EXPECT_EQ(ChannelAgent::GetAliasPathMapPath(), "");
    EXPECT_TRUE(ChannelAgent::GetOutlog());
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(SdkBridgesTest, UserInfoBecomesTheChannelsExactJson) {
    ChannelUserInfo info;
    EXPECT_EQ(info.GetJson(),
              R"({"ZoneID": 0, "ZoneName": "", "RoleID": 0, "RoleName": "", "RoleLevel": 0, "Currency": 0, )"
              R"("Diamond": 0, "VIP": 0, "GuildName": "", "UserID": "", "CreateTime": "0","ProductName": "", )"
              R"("ProductDesc": "", "Ratio": "", "paramStr": "", "roleCapability": ""})");

    info.ZoneID = -5;
    info.CreateTime = 42;
    info.RoleName = "a\"b\\c\nd\x01";
    const std::string json = info.GetJson();
    EXPECT_THAT(json, testing::HasSubstr(R"("ZoneID": -5,)"));
    EXPECT_THAT(json, testing::HasSubstr(R"("CreateTime": "42",)"));
    EXPECT_THAT(json, testing::HasSubstr(R"("RoleName": "a\"b\\c\nd\u0001",)"));
}

TEST_F(SdkBridgesTest, ScriptsReachTheChannelAndItsAnswersComeBackOnTheMainThread) {
    RunLua(R"(
        heard = {}
        Corvane.ChannelAgent.LoginEvent:Add(function(json) heard[#heard + 1] = "login " .. json end)
        Corvane.ChannelAgent.InitializedEvent:Add(function(ok) heard[#heard + 1] = "init " .. tostring(ok) end)
        local info = Corvane.ChannelUserInfo()
        info.RoleID = 12
        info.CreateTime = 99
        Corvane.ChannelAgent.Initialize()
        Corvane.ChannelAgent.Login(info)
        Corvane.ChannelAgent.Pay(info, "order-1", "gem", 6.5)
        Corvane.ChannelAgent.Reserve("r")
        Corvane.ChannelAgent.CloseSplash()
        Corvane.ChannelAgent.OpenGameCommunity(info)
    )");
    const auto calls = TakeCalls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[2], "com.corvane.channel.ChannelAgent.initialize()");
    EXPECT_THAT(calls[3], testing::StartsWith(R"(com.corvane.channel.ChannelAgent.login("{"ZoneID": 0,)"));
    EXPECT_THAT(calls[4], testing::EndsWith(R"(}", "order-1", "gem", 6.5d))"));
    EXPECT_EQ(calls[5], R"(com.corvane.channel.ChannelAgent.reserve("r"))");
    EXPECT_EQ(calls[6], "com.corvane.channel.ChannelAgent.DeleteSplash()");
    EXPECT_THAT(calls[7], testing::StartsWith(R"(com.corvane.channel.ChannelAgent.gameCommunity("{)"));

    Settle();
    // Without a channel the desktop's login fails, and its payment answers false with nobody listening.
    EXPECT_EQ(RunLua("return heard[1]"), "init true");
    EXPECT_EQ(RunLua("return heard[2]"), R"(login {"code":-1,"msg":"no channel on this machine"})");
    EXPECT_EQ(RunLua("return #heard"), "2");
    EXPECT_THAT(LuaError("Corvane.ChannelAgent.Login(nil)"), testing::HasSubstr("userInfo is missing"));
}

TEST_F(SdkBridgesTest, APaymentSucceedsOnlyWhereTheSettingsSaySo) {
    std::vector<bool> outcomes;
    ChannelAgent::PayEvent().Add([&](bool ok, const std::string&) { outcomes.push_back(ok); });
    const ChannelUserInfo info;
    ChannelAgent::Pay(&info, "o", "p", 1.0);
    Settle();
    Engine::Settings::Set("channel.desktop.paySucceeds", "true");
    ChannelAgent::Pay(&info, "o", "p", 1.0);
    Settle();
    EXPECT_THAT(outcomes, ElementsAre(false, true));
}

TEST_F(SdkBridgesTest, AnAnswerWithNoHandlerIsDroppedForGood) {
    ChannelAgent::Initialize();
    JavaCalls(ChannelAgent::kJavaClass, "onPayCallback", {true, std::string("{}")});
    int paid = 0;
    ChannelAgent::PayEvent().Add([&](bool, const std::string&) { ++paid; });
    runtime.StepFrames(2);
    EXPECT_EQ(paid, 0);
}

TEST_F(SdkBridgesTest, TheNotchInformationGivesTheSafeArea) {
    const std::pair<const char*, DeviceTool::SafeArea> cases[] = {
        {"0_30_1920_1020_1920_1080", {Engine::Rect{0, 30, 1920, 1020}, 1920, 1080}},
        {"10_0_2000_1080", {Engine::Rect{0, 0, 0, 0}, 0, 0}},
        {"", {Engine::Rect{0, 0, 0, 0}, 0, 0}},
        {"1.5_2_3_4_5_6_7", {Engine::Rect{1.5f, 2, 3, 4}, 5, 6}},
    };
    for (const auto& [text, area] : cases) {
        EXPECT_EQ(DeviceTool::ParseNotchInfo(text), area) << text;
    }
    EXPECT_THROW(DeviceTool::ParseNotchInfo("a_0_0_0_0_0"), Engine::Error);

    java.Answer(DeviceTool::kJavaClass, "getNotchScreenInfo", [](const auto&) -> Value { return {}; });
    EXPECT_EQ(DeviceTool::GetScreenSafeAreaFix(), (DeviceTool::SafeArea{Engine::Rect{0, 0, 0, 0}, 0, 0}));
    java.Answer(DeviceTool::kJavaClass, "getNotchScreenHeight", [](const auto&) -> Value { return 40.0f; });
    const auto [rect, width, height] = DeviceTool::GetScreenSafeArea();
    EXPECT_EQ(rect, (Engine::Rect{40, 0, static_cast<float>(Engine::Screen::Width()) - 80,
                                  static_cast<float>(Engine::Screen::Height())}));
}

TEST_F(SdkBridgesTest, TheDesktopAnswersDeviceFactsAndTheClipboardFromTheMachine) {
    EXPECT_EQ(RunLua("return Corvane.DeviceTool.IsAndroid64()"), sizeof(void*) == 8 ? "true" : "false");
    EXPECT_FALSE(DeviceTool::GetDeviceID().empty());
    RunLua("Corvane.ClipboardTool.CopyTextToClipboard('copied')");
    EXPECT_EQ(Engine::Service<Engine::Window>().Clipboard(), "copied");
    EXPECT_EQ(RunLua("return Corvane.ClipboardTool.GetTextClipboard()"), "copied");
    RunLua("Corvane.DeviceTool.SetScreenBrightness(0.25)");
    EXPECT_EQ(RunLua("return Corvane.DeviceTool.GetScreenBrightness()"), "0.25");
    EXPECT_EQ(RunLua("local area, w, h = Corvane.DeviceTool.GetScreenSafeAreaFix() return w .. 'x' .. h"),
              fmt::format("{}x{}", Engine::Screen::Width(), Engine::Screen::Height()));
}

TEST_F(SdkBridgesTest, EachBridgeFindsItsJavaClassOnceAndKeepsIt) {
    const std::vector<std::pair<const std::shared_ptr<Engine::Java::Object>& (*)(), std::string>> getters = {
        {&DeviceTool::GetDeviceTool, "com.corvane.android.DeviceTool"},
        {&ClipboardTool::GetClipboardTool, "com.corvane.android.ClipboardTool"},
        {&DialogManager::GetDialogManager, "com.corvane.android.DialogManager"},
        {&ImagePicker::GetImagePicker, "com.corvane.android.ImagePicker"},
        {&ImageTool::GetImageTool, "com.corvane.android.ImageTool"},
        {&WebView::GetWebView, "com.corvane.android.GameWebView"},
        {&LocalNotification::GetLocalNotification, "com.corvane.android.LocalNotification"},
    };
    for (const auto& [get, className] : getters) {
        const std::shared_ptr<Engine::Java::Object> first = get();
        ASSERT_TRUE(first) << className;
        EXPECT_EQ(first->ClassName(), className);
        EXPECT_TRUE(first->IsClass());
        EXPECT_EQ(get(), first) << className;
    }
}

TEST_F(SdkBridgesTest, TheDesktopKeepsARecordOfTheLatestCallsOnly) {
    java.ClearCalls();
    for (size_t i = 0; i < DesktopJava::kMostCalls + 5; ++i) {
        DeviceTool::SetScreenBrightness(static_cast<float>(i));
    }
    const auto calls = Described(java.Calls());
    ASSERT_EQ(calls.size(), DesktopJava::kMostCalls);
    EXPECT_EQ(calls.front(), "com.corvane.android.DeviceTool.setScreenBrightness(5f)");
    EXPECT_EQ(calls.back(),
              fmt::format("com.corvane.android.DeviceTool.setScreenBrightness({}f)", DesktopJava::kMostCalls + 4));
}

TEST_F(SdkBridgesTest, EveryToolCallReachesJavaWithItsClassMethodAndArguments) {
    RunLua(R"(
        Corvane.DeviceTool.UpdateApk("pkg")
        Corvane.WebView.Open("https://example.invalid/a b")
        Corvane.LocalNotification.SendNotification(3, 1000, "t", "m")
        Corvane.LocalNotification.SendRepeatingNotification(4, 2000, Corvane.LocalNotification.CalendarUnit.Week, "t", "m")
        Corvane.LocalNotification.SendRepeatingNotification(5, 2000, 42, "t", "m")
        Corvane.LocalNotification.CancelNotification(3)
        Corvane.LocalNotification.CancelAllNotifications(9)
        Corvane.ImagePicker.PickFromPhoto(512, 128, function(a, b) end)
        Corvane.VoiceChat.StartRecorder()
        Corvane.AudioRecorder.Stop()
    )");
    EXPECT_THAT(
        TakeCalls(),
        ElementsAre(
            R"(com.corvane.android.DeviceTool.UpdateApk("pkg"))",
            R"(com.corvane.android.GameWebView.open("https://example.invalid/a b"))",
            R"(com.corvane.android.LocalNotification.SetNotification(3, 1000L, "t", "m", "m"))",
            R"(com.corvane.android.LocalNotification.SetRepeatingNotification(4, 2000L, 604800000L, "t", "m", "m"))",
            R"(com.corvane.android.LocalNotification.SetRepeatingNotification(5, 2000L, 0L, "t", "m", "m"))",
            "com.corvane.android.LocalNotification.CancelNotification(3)",
            "com.corvane.android.LocalNotification.CancelAllNotifications(9)",
            "com.corvane.android.ImagePicker.pickFromPhoto(512, 128, <proxy "
            "com.corvane.android.ImagePickListener>)",
            "com.corvane.android.VoiceChat.setListener(<proxy com.corvane.android.VoiceChatListener>)",
            "com.corvane.android.VoiceChat.startRecorder()",
            "com.corvane.android.AudioRecorder.setListener(<proxy "
            "com.corvane.android.AudioRecorderListener>)",
            "com.corvane.android.AudioRecorder.stop()"));
}

TEST_F(SdkBridgesTest, EveryOtherScriptCallReachesItsJavaMethod) {
    RunLua(
        "Corvane.ChannelAgent.GetChannelID() Corvane.VoiceChat.StopPlay() Corvane.AudioRecorder.StopRecorder() "
        "Corvane.AudioPlayer.Stop()");
    TakeCalls();
    const std::pair<const char*, const char*> cases[] = {
        {"Corvane.ChannelAgent.GetAgentID()", "ChannelAgent.getAgentID()"},
        {"Corvane.ChannelAgent.GetInitUrl()", "ChannelAgent.getInitUrl()"},
        {"Corvane.ChannelAgent.GetInitData()", "ChannelAgent.getInitData()"},
        {"Corvane.ChannelAgent.Logout(Corvane.ChannelUserInfo())", "ChannelAgent.logout(\"{"},
        {"Corvane.ChannelAgent.ReportEnterZone(Corvane.ChannelUserInfo())", "ChannelAgent.reportEnterZone(\"{"},
        {"Corvane.ChannelAgent.ReportCreateRole(Corvane.ChannelUserInfo())", "ChannelAgent.reportCreateRole(\"{"},
        {"Corvane.ChannelAgent.ReportLoginRole(Corvane.ChannelUserInfo())", "ChannelAgent.reportLoginRole(\"{"},
        {"Corvane.ChannelAgent.ReportLogoutRole(Corvane.ChannelUserInfo())", "ChannelAgent.reportLogoutRole(\"{"},
        {"Corvane.ChannelAgent.ReportLevelUp(Corvane.ChannelUserInfo())", "ChannelAgent.reportLevelUp(\"{"},
        {"Corvane.ChannelAgent.FacebookActive('buy')", "ChannelAgent.facebookActive(\"buy\")"},
        {"Corvane.DeviceTool.GetDeviceID()", "DeviceTool.getDeviceID()"},
        {"Corvane.DeviceTool.GetVersion()", "DeviceTool.getVersion()"},
        {"Corvane.DeviceTool.GetNetworkAccessibility()", "DeviceTool.getNetworkAccessibility()"},
        {"Corvane.DeviceTool.GetUserScreenBrightness()", "DeviceTool.getUserScreenBrightness()"},
        {"Corvane.DeviceTool.GetScreenSafeArea()", "DeviceTool.getNotchScreenHeight()"},
        {"Corvane.DeviceTool.GetObbFilePath()", "DeviceTool.getObbFilePath()"},
        {"Corvane.DeviceTool.RestartApplication()", "DeviceTool.restartApplication()"},
        {"Corvane.DeviceTool.Quit()", "DeviceTool.finish()"},
        {"Corvane.DialogManager.ShowMessage('t', 'm', 'ok', function() end)",
         "DialogManager.showMessage(\"t\", \"m\", \"ok\", <proxy com.corvane.android.DialogListener>)"},
        {"Corvane.ImagePicker.PickFromCamera(1, 2, function() end)", "ImagePicker.pickFromCamera(1, 2, <proxy"},
        {"Corvane.ImageTool.IsPhotoPurview()", "ImageTool.isPhotoPurview()"},
        {"Corvane.ImageTool.RequestPhotoPurview(function() end)",
         "ImageTool.requestPhotoPurview(<proxy com.corvane.android.CallBack>)"},
        {"Corvane.NetWorkState.SetNetWorkStateListener(function() end)",
         "NetWorkState.setListener(<proxy com.corvane.android.NetWorkStateReceiverListener>)"},
        {"Corvane.VoiceChat.InitFeesVoice('app', 'key', 'me', 'srv', 2, function() end)",
         "VoiceChat.initVoiceChat(\"app\", \"key\", \"me\", \"srv\", 2)"},
        {"Corvane.VoiceChat.StartRecorder2()", "VoiceChat.startRecorder2()"},
        {"Corvane.VoiceChat.StopRecorder(nil)", "VoiceChat.stopRecorder()"},
        {"Corvane.VoiceChat.SpeechToText('f', nil)", "VoiceChat.voiceToText(\"f\")"},
        {"Corvane.VoiceChat.StartPlay('f', nil)", "VoiceChat.startPlay(\"f\")"},
        {"Corvane.AudioRecorder.Start(nil)", "AudioRecorder.start()"},
        {"Corvane.AudioRecorder.StartRecorder(nil)", "AudioRecorder.startRecorder()"},
        {"Corvane.AudioPlayer.Play('song.ogg', nil)", "AudioPlayer.play(\"song.ogg\")"},
    };
    for (const auto& [code, call] : cases) {
        RunLua(code);
        const auto calls = TakeCalls();
        ASSERT_EQ(calls.size(), 1u) << code;
        EXPECT_THAT(calls[0], testing::HasSubstr(std::string(".") + call)) << code;
    }
    TakeLogs("cannot restart");
}

TEST_F(SdkBridgesTest, ADialogRunsOnlyTheChosenButtonsListener) {
    RunLua(R"(
        picked = "none"
        Corvane.DialogManager.ShowConfirm("T", "M", "Yes", function() picked = "yes" end, "No",
                                          function() picked = "no" end)
    )");
    const auto calls = java.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto cancel = std::get<std::shared_ptr<Engine::Java::Proxy>>(calls[0].arguments[5]);
    java.CallBack(cancel, "onPick", {});
    Settle();
    EXPECT_EQ(RunLua("return picked"), "no");
}

TEST_F(SdkBridgesTest, EachImageRequestIsAnsweredOnceByTheLatestCallback) {
    RunLua(R"(
        answers = {}
        Corvane.ImageTool.AddToPhoto("a.png", function(ok, json) answers[#answers + 1] = "first" end)
        Corvane.ImageTool.AddToPhoto("b.png", function(ok, json) answers[#answers + 1] = "second " .. tostring(ok) end)
    )");
    // The desktop has no photo library: both requests are answered false, and only the second callback hears it.
    Settle();
    EXPECT_EQ(RunLua("return table.concat(answers, ',')"), "second false");
}

TEST_F(SdkBridgesTest, NetworkReportsReachTheListenerTheLatestAtOnce) {
    std::vector<std::string> reports;
    NetWorkState::SetNetWorkStateListener(
        [&](int32_t state, const std::string& msg) { reports.push_back(fmt::format("{} {}", state, msg)); });
    EXPECT_THAT(reports, ElementsAre("0 "));
    JavaCalls("com.corvane.android.NetWorkState", "onComplete", {2, std::string("wifi")});
    EXPECT_THAT(reports, ElementsAre("0 ", "2 wifi"));

    NetWorkState::SetNetWorkStateListener(nullptr);
    JavaCalls("com.corvane.android.NetWorkState", "onComplete", {1, std::string("cell")});
    EXPECT_THAT(reports, ElementsAre("0 ", "2 wifi"));
    EXPECT_EQ(NetWorkState::Latest(), std::make_pair(1, std::string("cell")));
    EXPECT_EQ(java.Calls().size(), 2u);
}

TEST_F(SdkBridgesTest, VoiceAnswersGoToTheLatestCallerOfEachRole) {
    RunLua(R"(
        heard = {}
        local function note(name) return function(ok, a, b) heard[#heard + 1] = name .. tostring(ok) .. a .. b end end
        Corvane.VoiceChat.StopRecorder(note("c1"))
        Corvane.VoiceChat.SpeechToText("id", note("c2"))
        Corvane.VoiceChat.StartPlay("f", note("p"))
        Corvane.AudioPlayer.Play("one", function() heard[#heard + 1] = "first sound" end)
        Corvane.AudioPlayer.Play("two", function() heard[#heard + 1] = "second sound" end)
    )");
    Settle();
    const char* voice = "com.corvane.android.VoiceChat";
    JavaCalls(voice, "onErrorCallback", {std::string("7"), std::string("busy")});
    JavaCalls(voice, "onRecorderCallback", {std::string("file"), std::string("s")});
    JavaCalls(voice, "onPlayerCallback", {});
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "second sound,second sound,pfalse7busy,c1truefiles,ptrue00");
}

}  // namespace
}  // namespace Corvane

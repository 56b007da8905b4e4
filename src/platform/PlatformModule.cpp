#include "platform/PlatformModule.h"

#include "engine/java/DesktopJava.h"
#include "engine/object/TypeRegistry.h"
#include "platform/ChannelAgent.h"
#include "platform/DeviceTool.h"
#include "platform/SdkScheduler.h"
#include "platform/SystemTools.h"
#include "platform/VoiceBridges.h"

namespace Corvane {

void RegisterPlatformTypes(Engine::TypeRegistry& types) {
    types.Add<SdkScheduler, ChannelAgent, ChannelUserInfo, DeviceTool, ClipboardTool, DialogManager, ImagePicker,
              ImageTool, NetWorkState, WebView, LocalNotification, VoiceChat, AudioRecorder, AudioPlayer>();
    using Unit = LocalNotification::CalendarUnit;
    types.AddEnum<Unit>("Corvane.LocalNotification.CalendarUnit", {{"Era", Unit::Era},
                                                                   {"Year", Unit::Year},
                                                                   {"Month", Unit::Month},
                                                                   {"Day", Unit::Day},
                                                                   {"Hour", Unit::Hour},
                                                                   {"Minute", Unit::Minute},
                                                                   {"Second", Unit::Second},
                                                                   {"Week", Unit::Week},
                                                                   {"Quarter", Unit::Quarter}});
}

void StartSdkBridges() {
    // The scheduler first: the Java side's threads post to it until they stop.
    SdkScheduler::CheckInstance();
    if (!Engine::Java::Bridge::IsInstalled()) {
        Engine::Java::Bridge::Install(std::make_unique<Engine::Java::DesktopJava>());
    }
}

}  // namespace Corvane

#pragma once

#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/java/JavaBridge.h"
#include "platform/ChannelUserInfo.h"

namespace Corvane {

/// The bridge to the publishing channel's SDK: the channel's identity and start-up data, and login, logout,
/// payment, reservation and role reports, each with the player's data as JSON. The channel answers through the six
/// events, on the main thread. Static; for the main thread.
class ChannelAgent {
public:
    static void Describe(Engine::TypeBuilder<ChannelAgent>& type);

    static constexpr const char* kJavaClass = "com.corvane.channel.ChannelAgent";

    /// The Java singleton, fetched on first use, with the listener handed over once.
    static const std::shared_ptr<Engine::Java::Object>& GetAgent();

    static std::string GetChannelID();
    static std::string GetAgentID();
    static std::string GetInitUrl();
    static std::string GetInitData();
    static void Initialize();

    /// A missing userInfo throws before anything reaches Java.
    static void Login(const ChannelUserInfo* userInfo);
    static void Logout(const ChannelUserInfo* userInfo);
    static void Reserve(const std::string& reserveContent);
    static void Pay(const ChannelUserInfo* userInfo, const std::string& orderID, const std::string& productID,
                    double amount);
    static void ReportEnterZone(const ChannelUserInfo* userInfo);
    static void ReportCreateRole(const ChannelUserInfo* userInfo);
    static void ReportLoginRole(const ChannelUserInfo* userInfo);
    static void ReportLogoutRole(const ChannelUserInfo* userInfo);
    static void ReportLevelUp(const ChannelUserInfo* userInfo);
    static void FacebookActive(const std::string& type);
    static void CloseSplash();
    static void OpenGameCommunity(const ChannelUserInfo* userInfo);

    static std::string GetAliasPathMapPath() { return {}; }
    static std::string GetEncryptKey() { return {}; }

    /// Whether the engine's log output is allowed.
    static bool GetOutlog() { return true; }

    static Engine::Event<bool>& InitializedEvent();
    static Engine::Event<const std::string&>& LoginEvent();
    static Engine::Event<const std::string&>& ReserveEvent();
    static Engine::Event<>& LogoutEvent();
    static Engine::Event<>& ExitEvent();
    static Engine::Event<bool, const std::string&>& PayEvent();
};

}  // namespace Corvane

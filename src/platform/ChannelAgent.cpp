#include "platform/ChannelAgent.h"

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "platform/SdkBridge.h"

namespace Corvane {

using namespace Engine::Java;

namespace {

/// The handler lists of the channel's answers.
struct ChannelAgentEvent {
    Engine::Event<bool> InitializedEvent;
    Engine::Event<const std::string&> LoginEvent;
    Engine::Event<const std::string&> ReserveEvent;
    Engine::Event<> LogoutEvent;
    Engine::Event<> ExitEvent;
    Engine::Event<bool, const std::string&> PayEvent;
};

ChannelAgentEvent& Events() {
    return Engine::Service<ChannelAgentEvent>();
}

struct AgentState {
    SdkBridge bridge{ChannelAgent::kJavaClass};
    std::shared_ptr<Object> agentObject;
    std::shared_ptr<SdkListener> channelListener = std::make_shared<SdkListener>(
        "com.corvane.channel.ChannelListener",
        std::vector<std::pair<std::string, SdkListener::Method>>{
            {"onInitialized", [](const Arguments& a) { Events().InitializedEvent.Raise(BoolAt(a, 0)); }},
            {"onLogin", [](const Arguments& a) { Events().LoginEvent.Raise(TextAt(a, 0)); }},
            {"onReserve", [](const Arguments& a) { Events().ReserveEvent.Raise(TextAt(a, 0)); }},
            {"onLogout", [](const Arguments&) { Events().LogoutEvent.Raise(); }},
            {"onExit", [](const Arguments&) { Events().ExitEvent.Raise(); }},
            {"onPayCallback", [](const Arguments& a) { Events().PayEvent.Raise(BoolAt(a, 0), TextAt(a, 1)); }},
        });
};

AgentState& State() {
    return Engine::Service<AgentState>();
}

Value CallAgent(std::string_view method, const Arguments& arguments = {}, Returns returns = Returns::Void) {
    AgentState& state = State();
    const auto& agent = ChannelAgent::GetAgent();
    return state.bridge.Call(*agent, method, arguments, returns);
}

std::string CallAgentText(std::string_view method) {
    return TextOf(CallAgent(method, {}, Returns::Text));
}

std::string JsonOf(const ChannelUserInfo* userInfo) {
    if (!userInfo) {
        Engine::Throw("userInfo is missing");
    }
    return userInfo->GetJson();
}

void CallWithUser(std::string_view method, const ChannelUserInfo* userInfo) {
    CallAgent(method, {JsonOf(userInfo)});
}

}  // namespace

void ChannelAgent::Describe(Engine::TypeBuilder<ChannelAgent>& type) {
    type.Named("Corvane.ChannelAgent");
    type.Static<&ChannelAgent::GetChannelID>("GetChannelID");
    type.Static<&ChannelAgent::GetAgentID>("GetAgentID");
    type.Static<&ChannelAgent::GetInitUrl>("GetInitUrl");
    type.Static<&ChannelAgent::GetInitData>("GetInitData");
    type.Static<&ChannelAgent::Initialize>("Initialize");
    type.Static<&ChannelAgent::Login>("Login");
    type.Static<&ChannelAgent::Logout>("Logout");
    type.Static<&ChannelAgent::Reserve>("Reserve");
    type.Static<&ChannelAgent::Pay>("Pay");
    type.Static<&ChannelAgent::ReportEnterZone>("ReportEnterZone");
    type.Static<&ChannelAgent::ReportCreateRole>("ReportCreateRole");
    type.Static<&ChannelAgent::ReportLoginRole>("ReportLoginRole");
    type.Static<&ChannelAgent::ReportLogoutRole>("ReportLogoutRole");
    type.Static<&ChannelAgent::ReportLevelUp>("ReportLevelUp");
    type.Static<&ChannelAgent::FacebookActive>("FacebookActive");
    type.Static<&ChannelAgent::CloseSplash>("CloseSplash");
    type.Static<&ChannelAgent::OpenGameCommunity>("OpenGameCommunity");
    type.Static<&ChannelAgent::GetAliasPathMapPath>("GetAliasPathMapPath");
    type.Static<&ChannelAgent::GetEncryptKey>("GetEncryptKey");
    type.Static<&ChannelAgent::GetOutlog>("GetOutlog");
    type.StaticEvent<&ChannelAgent::InitializedEvent>("InitializedEvent");
    type.StaticEvent<&ChannelAgent::LoginEvent>("LoginEvent");
    type.StaticEvent<&ChannelAgent::ReserveEvent>("ReserveEvent");
    type.StaticEvent<&ChannelAgent::LogoutEvent>("LogoutEvent");
    type.StaticEvent<&ChannelAgent::ExitEvent>("ExitEvent");
    type.StaticEvent<&ChannelAgent::PayEvent>("PayEvent");
}

const std::shared_ptr<Object>& ChannelAgent::GetAgent() {
    AgentState& state = State();
    if (!state.agentObject) {
        const Value instance = state.bridge.CallStatic("getInstance", {}, Returns::Object);
        const auto* object = std::get_if<std::shared_ptr<Object>>(&instance);
        if (!object || !*object) {
            Engine::Throw("{}.getInstance gave no object", kJavaClass);
        }
        state.agentObject = *object;
        state.bridge.Call(*state.agentObject, "setEventListener", {state.channelListener});
    }
    return state.agentObject;
}

std::string ChannelAgent::GetChannelID() {
    return CallAgentText("getChannelID");
}

std::string ChannelAgent::GetAgentID() {
    return CallAgentText("getAgentID");
}

std::string ChannelAgent::GetInitUrl() {
    return CallAgentText("getInitUrl");
}

std::string ChannelAgent::GetInitData() {
    return CallAgentText("getInitData");
}

void ChannelAgent::Initialize() {
    CallAgent("initialize");
}

void ChannelAgent::Login(const ChannelUserInfo* userInfo) {
    CallWithUser("login", userInfo);
}

void ChannelAgent::Logout(const ChannelUserInfo* userInfo) {
    CallWithUser("logout", userInfo);
}

void ChannelAgent::Reserve(const std::string& reserveContent) {
    CallAgent("reserve", {reserveContent});
}

void ChannelAgent::Pay(const ChannelUserInfo* userInfo, const std::string& orderID, const std::string& productID,
                       double amount) {
    CallAgent("pay", {JsonOf(userInfo), orderID, productID, amount});
}

void ChannelAgent::ReportEnterZone(const ChannelUserInfo* userInfo) {
    CallWithUser("reportEnterZone", userInfo);
}

void ChannelAgent::ReportCreateRole(const ChannelUserInfo* userInfo) {
    CallWithUser("reportCreateRole", userInfo);
}

void ChannelAgent::ReportLoginRole(const ChannelUserInfo* userInfo) {
    CallWithUser("reportLoginRole", userInfo);
}

void ChannelAgent::ReportLogoutRole(const ChannelUserInfo* userInfo) {
    CallWithUser("reportLogoutRole", userInfo);
}

void ChannelAgent::ReportLevelUp(const ChannelUserInfo* userInfo) {
    CallWithUser("reportLevelUp", userInfo);
}

void ChannelAgent::FacebookActive(const std::string& type) {
    CallAgent("facebookActive", {type});
}

void ChannelAgent::CloseSplash() {
    CallAgent("DeleteSplash");
}

void ChannelAgent::OpenGameCommunity(const ChannelUserInfo* userInfo) {
    CallWithUser("gameCommunity", userInfo);
}

Engine::Event<bool>& ChannelAgent::InitializedEvent() {
    return Events().InitializedEvent;
}

Engine::Event<const std::string&>& ChannelAgent::LoginEvent() {
    return Events().LoginEvent;
}

Engine::Event<const std::string&>& ChannelAgent::ReserveEvent() {
    return Events().ReserveEvent;
}

Engine::Event<>& ChannelAgent::LogoutEvent() {
    return Events().LogoutEvent;
}

Engine::Event<>& ChannelAgent::ExitEvent() {
    return Events().ExitEvent;
}

Engine::Event<bool, const std::string&>& ChannelAgent::PayEvent() {
    return Events().PayEvent;
}

}  // namespace Corvane

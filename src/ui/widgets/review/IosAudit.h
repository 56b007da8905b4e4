#pragma once

#include <functional>
#include <string>

#include "engine/object/Ref.h"

namespace Engine {
class GameObject;
class Json;
template <class T>
class TypeBuilder;
}  // namespace Engine

namespace Game {

/// The review mode's skin colouring.
class IosAudit {
public:
    static void Describe(Engine::TypeBuilder<IosAudit>& type);

    /// Sets the colour, eight hexadecimal digits red, green, blue, alpha, on every image and raw image of the object
    /// and below, inactive ones included; only when both kinds are there. A text that is not eight digits is an
    /// error and nothing changes.
    static void ChangeUISkinColor(const Engine::Ref<Engine::GameObject>& object, const std::string& hex);
};

/// The host's side of the review mode: it restricts the UI camera and carries messages between the scripts and a
/// native review UI. This platform has no native review UI: messages to it are dropped and none come from it.
class IosAuditMgr {
public:
    static void Describe(Engine::TypeBuilder<IosAuditMgr>& type);

    static void Startup() {}
    static void SendMsgToAuditUI(const std::string& /*json*/) {}
    /// From now on the camera at "GameRoot/UICamera" draws the layer UIEffect1 alone.
    static void SwitchToIosAuditUI();
    static void BindMsgCallback(std::function<void(const std::string&)> action);
    /// A message from the review UI, for the bound action.
    static void OnReceiveMsgFromAuditUI(const Engine::Json& message);
};

}  // namespace Game

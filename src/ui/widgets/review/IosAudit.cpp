/*
 * Provides helpers that tint a UI subtree from a hexadecimal colour, restrict the UI camera to one
 * layer and deliver JSON messages to a callback. The callback sits in state shared through a
 * service, so binding and receiving need no common object. A message that arrives with nothing
 * bound is dropped.
 */
#include "ui/widgets/review/IosAudit.h"

#include "core/layers/GameLayers.h"
#include "engine/base/Error.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Game {
namespace {

struct AuditState {
    std::function<void(const std::string&)> receiveMsgCallback;
};

}  // namespace

void IosAudit::Describe(Engine::TypeBuilder<IosAudit>& type) {
    type.Named("IosAudit");
    type.Constructor<>();
    type.Static<&IosAudit::ChangeUISkinColor>("ChangeUISkinColor");
}

void IosAudit::ChangeUISkinColor(const Engine::Ref<Engine::GameObject>& object, const std::string& hex) {
    if (!object) {
        return;
    }
    // The length is tested before parsing: FF8000FF passes, while FF8000 and #FF8000FF, with 6 and
    // 9 characters, end in the error below. A null object returns earlier, so its colour string is
    // never checked.
    const std::optional<std::vector<uint8_t>> bytes = hex.size() == 8 ? Engine::Text::ParseHex(hex) : std::nullopt;
    if (!bytes || bytes->size() != 4) {
        Engine::Throw("A skin colour is eight hexadecimal digits, red, green, blue and alpha, not \"{}\"", hex);
    }
    const auto images = object->GetComponentsInChildren<Engine::ImageGraphic>(Engine::Inactive::Include);
    const auto rawImages = object->GetComponentsInChildren<Engine::RawImage>(Engine::Inactive::Include);
    if (images.empty() || rawImages.empty()) {
        return;
    }
    // Bytes become fractions of 255: FF8000FF gives red 1, green about 0.5, blue 0 and alpha 1.
    const Engine::Color color{(*bytes)[0] / 255.0f, (*bytes)[1] / 255.0f, (*bytes)[2] / 255.0f, (*bytes)[3] / 255.0f};
    for (const auto& image : images) {
        image->SetColor(color);
    }
    for (const auto& image : rawImages) {
        image->SetColor(color);
    }
}

void IosAuditMgr::Describe(Engine::TypeBuilder<IosAuditMgr>& type) {
    type.Named("IosAuditMgr");
    type.Constructor<>();
    type.Static<&IosAuditMgr::Startup>("Startup");
    type.Static<&IosAuditMgr::SendMsgToAuditUI>("SendMsgToAuditUI");
    type.Static<&IosAuditMgr::SwitchToIosAuditUI>("SwitchToIosAuditUI");
    type.Static<&IosAuditMgr::BindMsgCallback>("BindMsgCallback");
}

void IosAuditMgr::SwitchToIosAuditUI() {
    const Engine::Ref<Engine::GameObject> node = Engine::GameObject::Find("GameRoot/UICamera");
    const Engine::Ref<Engine::Camera> camera = node ? node->GetComponent<Engine::Camera>() : nullptr;
    if (camera) {
        // The mask is replaced, not extended, so the camera stops drawing all other layers. Layer
        // index 5 would give 1 << 5 = 32; shifting an unsigned 1 keeps index 31 defined too.
        camera->cullingMask = static_cast<int>(1u << static_cast<uint32_t>(GameLayers::UIEffect1()));
    }
}

void IosAuditMgr::BindMsgCallback(std::function<void(const std::string&)> action) {
    // A new binding replaces the earlier one, and an empty function turns delivery off.
    Engine::Service<AuditState>().receiveMsgCallback = std::move(action);
}

void IosAuditMgr::OnReceiveMsgFromAuditUI(const Engine::Json& message) {
    // Calling a copy lets the action rebind or clear the callback while it runs, without
    // destroying the function being executed.
    const auto action = Engine::Service<AuditState>().receiveMsgCallback;
    // Tested before the message is turned into text, so an unbound message is neither serialized
    // nor logged.
    if (!action) {
        return;
    }
    const std::string text = message.Dump();
    Engine::Log::Info("[IosAudit] 收到UI发来消息, {}", text);
    action(text);
}

}  // namespace Game

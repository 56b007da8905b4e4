/*
 * Loads a picture from a web address or a file and shows it on the RawImage of the same object. An
 * address goes through ChangeURL, which reads files on the spot and hands web addresses to
 * ChangeURLNetwork, whose reply arrives in a callback; both ways then pass through Decode and
 * Show. The component owns the texture it made last, kept in made, and destroys it when another
 * replaces it or the component goes. Loading starts when the address changes, or on enabling if
 * the image has no texture yet.
 */
#include "ui/framework/widgets/LoadRawImageURL.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/web/WebRequest.h"

namespace Corvane {
namespace {

constexpr std::string_view kFileScheme = "file://";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

void LoadRawImageURL::Describe(Engine::TypeBuilder<LoadRawImageURL>& type) {
    type.Named("Corvane.LoadRawImageURL").Base<Engine::Component>();
    type.Stored<&LoadRawImageURL::url>("url").Scripted();
    type.Stored<&LoadRawImageURL::autoFitNativeSize>("autoFitNativeSize").Scripted();
    type.Stored<&LoadRawImageURL::autoUpdateAspectRatio>("autoUpdateAspectRatio").Scripted();
    type.Stored<&LoadRawImageURL::autoDisable>("autoDisable").Scripted();
    type.Property<&LoadRawImageURL::URL, &LoadRawImageURL::SetURL>("URL");
    type.Property(
        "AutoFitNativeSize", [](const LoadRawImageURL& self) { return self.autoFitNativeSize; },
        [](LoadRawImageURL& self, bool value) { self.autoFitNativeSize = value; });
    type.Property(
        "AutoUpdateAspectRatio", [](const LoadRawImageURL& self) { return self.autoUpdateAspectRatio; },
        [](LoadRawImageURL& self, bool value) { self.autoUpdateAspectRatio = value; });
    type.Property(
        "AutoDisable", [](const LoadRawImageURL& self) { return self.autoDisable; },
        [](LoadRawImageURL& self, bool value) { self.autoDisable = value; });
    type.Method<&LoadRawImageURL::ChangeURL>("ChangeURL");
}

void LoadRawImageURL::SetURL(const std::string& value) {
    if (value == url) {
        return;
    }
    // Stored before loading starts, because a network reply is shown only while url still equals
    // the address that was asked for. An empty address loads nothing and leaves the current
    // picture in place.
    url = value;
    if (!url.empty()) {
        ChangeURL(url);
    }
}

void LoadRawImageURL::ChangeURL(const std::string& address) {
    // Text without "://" is taken as a plain path, and that includes "C:/a.png", where only one
    // slash follows the colon.
    if (address.find("://") != std::string::npos && !StartsWith(address, kFileScheme)) {
        // Only the web's own schemes go to the network; anything else is no picture.
        if (StartsWith(address, "http://") || StartsWith(address, "https://")) {
            ChangeURLNetwork(address);
            return;
        }
        Engine::Log::Error("Load image from url failed: {} is neither a web address nor a file", address);
        Show(nullptr);
        return;
    }
    const std::string path = StartsWith(address, kFileScheme) ? address.substr(kFileScheme.size()) : address;
    // A file that cannot be read throws to the caller, and the picture stays.
    Show(Decode(Engine::Files::ReadBytes(path), true));
}

// Returns a new texture that the caller must pass on or destroy, or null when the bytes are no
// image. Show takes it over in both uses here.
Engine::Ref<Engine::Texture2D> LoadRawImageURL::Decode(const std::vector<uint8_t>& bytes, bool clamp) const {
    // Too short for any signature: not an image.
    if (bytes.size() < 4) {
        return nullptr;
    }
    // The letters at bytes 1 to 3 of the PNG signature decide whether alpha is kept.
    const bool png = bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    auto texture = Engine::Create<Engine::Texture2D>(
        2, 2, png ? Engine::TextureFormat::RGBA32 : Engine::TextureFormat::RGB24, false);
    if (!texture->LoadImage(bytes, false)) {
        // Nothing else refers to the new texture yet, so it has to be destroyed here.
        Engine::DestroyImmediate(texture);
        return nullptr;
    }
    // Decoding gives 32 bits with alpha; what is not a PNG keeps its colour only.
    if (!png && texture->Format() != Engine::TextureFormat::RGB24) {
        // The pixels are copied out first, because Reinitialize sets the texture up anew in the
        // other format; they are then written back.
        const std::vector<Engine::Color32> pixels = texture->GetPixels32();
        texture->Reinitialize(texture->Width(), texture->Height(), Engine::TextureFormat::RGB24, false);
        texture->SetPixels32(pixels);
    }
    // Comes after the last pixel access, so that what is applied includes the rewritten colours.
    texture->Apply(false, true);
    if (clamp) {
        texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    }
    return texture;
}

void LoadRawImageURL::ChangeURLNetwork(const std::string& address) {
    const std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(address);
    const Engine::Ref<LoadRawImageURL> self(this);
    // The lambda holds its own copy of the address: the parameter may refer to url itself, which
    // can change before the reply comes. A failed request is only logged and leaves the picture as
    // it was, whereas a reply that is no image clears it.
    request->Send([self, address](Engine::WebRequest& done) {
        if (done.Result() != Engine::WebResult::Success) {
            Engine::Log::Error("Load image from url failed: {}", done.Error());
            return;
        }
        if (!self || self->url != address) {
            return;  // Gone, or a newer address was set meanwhile.
        }
        self->Show(self->Decode(done.Data(), false));
    });
}

// Takes ownership of the texture; null clears the picture.
void LoadRawImageURL::Show(const Engine::Ref<Engine::Texture2D>& texture) {
    if (!rawImage) {
        rawImage = GetGameObject().GetComponent<Engine::RawImage>();
    }
    if (!rawImage) {
        // Without an image to show it, the texture would have no owner, so it is destroyed at
        // once.
        if (texture) {
            Engine::DestroyImmediate(texture);
        }
        return;
    }
    // The image gets the new texture before the old one is destroyed, so it never points at a
    // destroyed texture. Only textures made here are destroyed, not one that the image was given
    // elsewhere.
    rawImage->SetTexture(texture);
    if (made && made != texture) {
        Engine::DestroyImmediate(made);
    }
    made = texture;
    if (autoDisable) {
        rawImage->SetEnabled(static_cast<bool>(texture));
    }
    if (!texture) {
        return;
    }
    if (autoFitNativeSize) {
        rawImage->SetNativeSize();
    }
    // A picture of 400 by 200 gives a ratio of 2; the height check keeps the division from meeting
    // zero.
    if (autoUpdateAspectRatio && texture->Height() > 0) {
        if (const auto fitter = GetGameObject().GetComponent<Engine::AspectRatioFitter>()) {
            fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
        }
    }
}

void LoadRawImageURL::OnCreate() {
    rawImage = GetGameObject().GetComponent<Engine::RawImage>();
}

void LoadRawImageURL::OnEnable() {
    // An image that already has a texture is left alone, so enabling the object again does not
    // load the picture a second time.
    if (!rawImage || rawImage->GetTexture()) {
        return;
    }
    if (!url.empty()) {
        // An unreadable file throws out of ChangeURL; here it is logged so that it does not escape
        // from enabling, while callers of SetURL receive the exception.
        try {
            ChangeURL(url);
        } catch (const std::exception& error) {
            Engine::Log::Error("Load image from url failed: {}", error.what());
        }
    } else if (autoDisable) {
        rawImage->SetEnabled(false);
    }
}

void LoadRawImageURL::OnDestroy() {
    if (rawImage) {
        // Detached first, so that the image does not keep a texture that is about to be destroyed.
        rawImage->SetTexture(nullptr);
    }
    if (made) {
        Engine::DestroyImmediate(made);
    }
}

}  // namespace Corvane

/*
 * Builds, updates and removes a view made of a background picture and one line of progress text.
 * Open creates the objects and keeps references to the root object and the text, SetProgress
 * writes to the text, and Close destroys the root and clears both references. SetProgress
 * therefore does nothing before Open or after Close, and Open can build the view anew after a
 * Close. A picture or font that cannot be loaded is logged, and the view opens without it.
 */
#include "assets/unzip/UnzipAssetBundleView.h"

#include <cmath>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/content/AssetBundle.h"
#include "engine/device/Application.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/rect/RectTransform.h"

namespace Game {
namespace {

constexpr std::string_view kBackground = "AgentAssets/loading_bg.png";
constexpr std::string_view kFontBundle = "AgentAssets/zipttf";
constexpr std::string_view kFontAsset = "SIMHEI";

// Anchors at opposite corners of the parent with zero offsets make the rect cover the parent at
// any size.
Engine::Ref<Engine::RectTransform> Stretched(const Engine::Ref<Engine::GameObject>& object,
                                             const Engine::Ref<Engine::Transform>& parent) {
    Engine::Ref<Engine::RectTransform> rect = object->AddComponent<Engine::RectTransform>();
    rect->SetParent(parent, false);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    return rect;
}

// The object is created and parented before the picture is read, so a failure leaves an empty
// background object in the view.
void AddBackground(const Engine::Ref<Engine::Transform>& parent) {
    const Engine::Path path = Engine::Application::PackageFolder() / kBackground;
    try {
        const Engine::Ref<Engine::GameObject> background = Engine::GameObject::Create("background");
        Stretched(background, parent);
        const Engine::Ref<Engine::Texture2D> picture = Engine::Create<Engine::Texture2D>();
        // Undecodable bytes become an exception, so they end in the same log line as other
        // failures here.
        if (!picture->LoadImage(Engine::Files::ReadBytes(path))) {
            Engine::Throw("{} is not a picture", path.string());
        }
        background->AddComponent<Engine::RawImage>()->SetTexture(picture);
    } catch (const std::exception& exception) {
        Engine::Log::Error("unzip bg not found:{} ({})", path.string(), exception.what());
    }
}

void SetFont(Engine::TextGraphic& text) {
    const Engine::Path path = Engine::Application::PackageFolder() / kFontBundle;
    try {
        const Engine::Ref<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(path);
        // A missing bundle gives a null font, so both cases reach the throw below.
        const Engine::Ref<Engine::Font> font = bundle ? bundle->LoadAsset<Engine::Font>(kFontAsset) : nullptr;
        if (bundle) {
            // The font stays; the archive is not needed once it is loaded.
            bundle->Unload(false);
        }
        if (!font) {
            Engine::Throw("no font {}", kFontAsset);
        }
        text.SetFont(font);
    } catch (const std::exception& exception) {
        Engine::Log::Error("unzip font not found :{} ({})", path.string(), exception.what());
    }
}

}  // namespace

void UnzipAssetBundleView::Open() {
    if (view) {
        return;
    }
    // Without the layer, view stays null, so a later Open can try again.
    const Engine::Ref<Engine::GameObject> layer = Engine::GameObject::Find("UILayer");
    if (!layer) {
        return;
    }
    view = Engine::GameObject::Create("UnzaipAssetView");
    const Engine::Ref<Engine::RectTransform> root = Stretched(view, layer->GetTransform());
    AddBackground(root);

    const Engine::Ref<Engine::GameObject> label = Engine::GameObject::Create("ProgressTxt");
    Engine::Ref<Engine::RectTransform> rect = label->AddComponent<Engine::RectTransform>();
    rect->SetParent(root, false);
    // Both anchors are one point, so the size delta is the label's full size. In a parent 1000
    // units high the point lies at 50.
    rect->SetAnchorMin({0.5f, 0.05f});
    rect->SetAnchorMax({0.5f, 0.05f});
    rect->SetSizeDelta({700.0f, 100.0f});
    progressTxt = label->AddComponent<Engine::TextGraphic>();
    progressTxt->SetFontSize(24);
    progressTxt->SetAlignment(Engine::TextAnchor::MiddleCenter);
    SetFont(*progressTxt);
}

void UnzipAssetBundleView::SetProgress(int curNum, int maxNum) {
    if (!progressTxt) {
        return;
    }
    // Converted before dividing, because integer division would give 0 until the end: 37 of 120 is
    // 30.83, shown as 31.
    const float share = static_cast<float>(curNum) / static_cast<float>(maxNum) * 100.0f;
    progressTxt->SetText(fmt::format("首次解压资源，请稍等【{}%】（不消耗流量）", Engine::RoundToInt(share)));
}

void UnzipAssetBundleView::Close() {
    if (view) {
        Engine::Destroy(Engine::Ref<Engine::Object>(view.Get()));
    }
    view = nullptr;
    progressTxt = nullptr;
}

}  // namespace Game

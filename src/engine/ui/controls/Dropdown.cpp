/*
 * Keeps the index of the chosen option, shows its text in the caption and builds a temporary list
 * to pick another from. Show copies the template, fills the copy with an item for each option and
 * lays a blocker behind it. An item switched on goes through Choose to Set, which updates the
 * caption and tells the listeners. Hide destroys list and blocker together and clears both
 * references at once, since `list` doubles as the open flag.
 */
#include "engine/ui/controls/Dropdown.h"

#include <algorithm>

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace Engine {
namespace {

/// The path of names from `root` down to `node`, or nothing when it is not below.
std::optional<std::string> PathBelow(const Transform& root, const Transform& node) {
    // With A below the root and B below A, the path of B is "A/B". The root's own name is left
    // out, so a path taken in the template also fits a copy that was renamed. The root itself
    // gives an empty string, which is not the same as nothing.
    std::string path;
    for (const Transform* at = &node; at != &root; at = at->Parent()) {
        if (!at) {
            return std::nullopt;
        }
        path = path.empty() ? at->Name() : at->Name() + "/" + path;
    }
    return path;
}

}  // namespace

void Dropdown::OptionData::Describe(TypeBuilder<OptionData>& type) {
    type.Named("Engine.Dropdown.OptionData");
    type.Constructor<>();
    type.Stored<&OptionData::text>("text").Scripted();
}

void Dropdown::Describe(TypeBuilder<Dropdown>& type) {
    type.Named("Engine.Dropdown").Base<Selectable>();
    type.Stored<&Dropdown::templateRect>("template");
    type.Stored<&Dropdown::captionText>("captionText");
    type.Stored<&Dropdown::itemText>("itemText");
    type.Stored<&Dropdown::options>("options");
    type.Stored<&Dropdown::value>("value");
    // Scripts write through SetValue and so get the clamping and the event, while the stored
    // `value` is the bare field.
    type.Property<&Dropdown::Value, &Dropdown::SetValue>("value");
    type.Method<&Dropdown::SetValueWithoutNotify>("SetValueWithoutNotify");
    type.Property<&Dropdown::Options>("options");
    type.Method<&Dropdown::AddOptions>("AddOptions");
    type.Method<&Dropdown::ClearOptions>("ClearOptions");
    type.Method<&Dropdown::RefreshShownValue>("RefreshShownValue");
    type.Method<&Dropdown::Show>("Show");
    type.Method<&Dropdown::Hide>("Hide");
    type.Property<&Dropdown::IsExpanded>("isExpanded");
    type.Field<&Dropdown::templateRect>("template");
    type.Field<&Dropdown::captionText>("captionText");
    type.Field<&Dropdown::itemText>("itemText");
    type.Event<&Dropdown::onValueChanged>("onValueChanged");
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    if (templateRect) {
        templateRect->GetGameObject().SetActive(false);
    }
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under the dropdown, so it would stay behind and
    // go on taking clicks if it were not destroyed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        options.push_back({text});
    }
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // The index goes back to 0 without onValueChanged being raised.
    value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int index, bool sendCallback) {
    // With 3 options, 7 becomes 2 and -1 becomes 0. Empty options are handled apart because the
    // upper bound would be -1, below the lower one, which std::clamp does not allow.
    const int kept = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (kept == value) {
        return;
    }
    value = kept;
    RefreshShownValue();
    if (sendCallback) {
        onValueChanged.RaiseGuarded(value);
    }
}

void Dropdown::RefreshShownValue() {
    if (captionText) {
        // A stored value has not been through Set, and 0 names nothing while there are no options;
        // both cases give a blank caption.
        const bool valid = value >= 0 && value < static_cast<int>(options.size());
        captionText->SetText(valid ? options[static_cast<size_t>(value)].text : std::string());
    }
}

void Dropdown::Show() {
    if (list || !IsActiveAndEnabled() || !IsInteractable() || !templateRect) {
        return;
    }
    Canvas* canvas = Canvas::Of(GetTransform());
    if (!canvas) {
        return;
    }
    Canvas& root = canvas->RootCanvas();

    // Behind the list, over everything else: a click on it closes the list.
    blocker = GameObject::Create("Blocker", &root.GetTransform());
    auto& blockerRect = *blocker->AddComponent<RectTransform>();
    blockerRect.SetAnchorMin({0.0f, 0.0f});
    blockerRect.SetAnchorMax({1.0f, 1.0f});
    blockerRect.SetSizeDelta({0.0f, 0.0f});
    const auto blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    blockerCanvas->SetSortingOrder(kListSortingOrder - 1);
    blocker->AddComponent<GraphicRaycaster>();
    // Fully transparent, there only to give the raycaster something to hit.
    blocker->AddComponent<Graphic>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    const Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.Add([self] {
        if (self) {
            self->Hide();
        }
    });

    GameObject& original = templateRect->GetGameObject();
    list = Instantiate(original, templateRect->Parent());
    list->SetName("Dropdown List");
    const auto listCanvas = list->GetOrAddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(kListSortingOrder);
    list->GetOrAddComponent<GraphicRaycaster>();
    list->SetActive(true);

    const Ref<Toggle> item = list->GetComponentInChildren<Toggle>(Inactive::Include);
    if (!item) {
        return;
    }
    // Taken in the template, since `itemText` points there and not into the copy. Nothing when no
    // item text is set or it lies outside the template; the items then keep the text they were
    // copied with.
    const auto itemTextPath =
        itemText ? PathBelow(original.GetTransform(), itemText->GetTransform()) : std::optional<std::string>();
    const auto itemPath = PathBelow(list->GetTransform(), item->GetTransform());
    auto& itemRect = static_cast<RectTransform&>(item->GetTransform());
    const float height = itemRect.GetRect().height;
    const Vector2 start = itemRect.AnchoredPosition();
    Transform* itemParent = itemRect.Parent();
    // From here on the item only serves as the pattern for the copies, each of which is switched
    // on once it is filled in.
    item->GetGameObject().SetActive(false);
    for (size_t i = 0; i < options.size(); ++i) {
        const Ref<GameObject> copy = Instantiate(item->GetGameObject(), itemParent);
        copy->SetName(fmt::format("Item {}: {}", i, options[i].text));
        auto& rect = static_cast<RectTransform&>(copy->GetTransform());
        // With a start of -10 and a height of 20, the third item lies at -10 - 20 * 2 = -50.
        rect.SetAnchoredPosition({start.x, start.y - height * static_cast<float>(i)});
        if (itemTextPath && itemPath) {
            // The item text's place below the item, found again in the copy.
            const std::string below = itemTextPath->substr(std::min(itemTextPath->size(), itemPath->size() + 1));
            // For the text path "Content/Item/Label" and the item path "Content/Item", 13
            // characters are cut and "Label" is left. When the text sits on the item itself the
            // two paths are equal, nothing is left, and the copy's own transform is taken.
            const Ref<Transform> found =
                below.empty() ? Ref<Transform>(&copy->GetTransform()) : copy->GetTransform().Find(below);
            if (found) {
                if (const auto label = found->GetGameObject().GetComponent<TextGraphic>()) {
                    label->SetText(options[i].text);
                }
            }
        }
        const Ref<Toggle> toggle = copy->GetComponent<Toggle>();
        // Marks the current choice before the listener below is added, so that opening the list
        // does not choose anything.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value);
        copy->SetActive(true);
        const int index = static_cast<int>(i);
        toggle->onValueChanged.Add([self, index](bool on) {
            if (self && on) {
                self->Choose(index);
            }
        });
    }
    // Makes the parent as tall as its items, 5 of height 20 giving 100. Items placed directly
    // under the list leave its size as the template has it.
    if (auto* content = dynamic_cast<RectTransform*>(itemParent); content && content != &list->GetTransform()) {
        Vector2 size = content->SizeDelta();
        size.y = height * static_cast<float>(options.size());
        content->SetSizeDelta(size);
    }
}

void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::Hide() {
    if (list) {
        Destroy(*list);
    }
    if (blocker) {
        Destroy(*blocker);
    }
    list = nullptr;
    blocker = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == MouseButton::Left) {
        Show();
    }
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnCancel(BaseEventData&) {
    Hide();
}

}  // namespace Engine

#pragma once

#include <string>
#include <vector>

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/TextGraphic.h"

namespace Engine {

/// Picks one of a list of options. Clicked, it shows a copy of its template with an item for each option over
/// everything else, and a blocker behind it that closes the list when clicked outside.
class Dropdown final : public Selectable, public PointerClickHandler, public SubmitHandler, public CancelHandler {
public:
    static void Describe(TypeBuilder<Dropdown>& type);

    /// Sorting order of a shown list, above the screens.
    static constexpr int kListSortingOrder = 30000;

    struct OptionData {
        static void Describe(TypeBuilder<OptionData>& type);
        std::string text;
    };

    int Value() const { return value; }
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }

    const std::vector<OptionData>& Options() const { return options; }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

    /// An inactive tree with a toggle for an item, whose text the item text names.
    Ref<RectTransform> templateRect;
    Ref<TextGraphic> captionText;
    Ref<TextGraphic> itemText;
    Event<int> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int index, bool sendCallback);
    void Choose(int index);

    std::vector<OptionData> options;
    int value = 0;
    Ref<GameObject> list;
    Ref<GameObject> blocker;
};

}  // namespace Engine

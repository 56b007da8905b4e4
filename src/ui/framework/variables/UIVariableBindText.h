#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/text/TextI18N.h"
#include "ui/framework/variables/UIVariableBind.h"

namespace Engine {
class TextGraphic;
}

namespace Corvane {

/// Shows variables in the text on its object: `format` with "{0}", "{1}" ... for the variables that `paramBinds`
/// names, or the first variable's value alone when the format is empty. A format that does not parse leaves the
/// text as it was.
class UIVariableBindText final : public UIVariableBind, public TextFormatTarget {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindText>& type);

    const std::string& Format() const { return format; }
    /// A different format is shown at once.
    void SetFormat(const std::string& value) override;
    void OnValueChanged();

    std::vector<std::string> paramBinds;
    std::string format;
    /// One a name while bound; empty where the name is empty or missing. Held weakly, as the bind holds every
    /// variable: the table may go first.
    std::vector<std::weak_ptr<UIVariable>> paramVariables;

private:
    void BindVariables() override;
    void UnbindVariables() override;

    Engine::Ref<Engine::TextGraphic> text;
};

enum class TweenType : int32_t { IncreaseOnly = 0, DecreaseOnly = 1, DoubleWay = 2 };

/// Sets the slider on its object to a float variable: at once when it is initialised, and when it changes either at
/// once or, with a tween speed, moving there at that many slider units a second, one way round or the shorter.
class UIVariableBindSlider final : public UIVariableBind {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindSlider>& type);

    void OnValueInitialized();
    void OnValueChanged();

    std::string valueBind;
    float tweenSpeed = 0.0f;
    TweenType tweenType = TweenType::IncreaseOnly;

private:
    void BindVariables() override;
    void UnbindVariables() override;
    void OnUpdate() override;

    std::weak_ptr<UIVariable> valueVariable;
    float targetValue = 0.0f;
    bool playingTween = false;
};

/// Selects the option of the dropdown on its object that an integer variable holds.
class UIVariableBindDrapdown final : public UIVariableBind {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindDrapdown>& type);

    void OnValueChanged();

    std::string valueBind;

private:
    void BindVariables() override;
    void UnbindVariables() override;

    std::weak_ptr<UIVariable> valueVariable;
};

/// Follows an asset variable and does nothing with it.
class UIVariableBindAttach final : public UIVariableBind {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindAttach>& type);

    void OnAssetChanged() {}

    std::string assetBind;

private:
    void BindVariables() override;
    void UnbindVariables() override;

    std::weak_ptr<UIVariable> assetVariable;
};

}  // namespace Corvane

#pragma once

#include <vector>

#include "ui/framework/effects/UIMeshEffect.h"

namespace Engine {
class TextGraphic;
}

namespace Game {

/// Spreads the characters of each line of the text beside it apart and aligns the line again, by a spacing chosen
/// for the text's length. For plain labels.
class UITextSpacing : public Corvane::UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UITextSpacing>& type);

    /// The spacing for texts of one length, in UTF-16 units.
    struct BindNumSpacing {
        static void Describe(Engine::TypeBuilder<BindNumSpacing>& type);

        int32_t textNum = 0;
        float textSpacing = 0.0f;  ///< Extra distance between neighbouring characters, in local units.
    };

    float _textSpacing = 1.0f;  ///< When no entry of `set_spacing` fits the length.
    std::vector<BindNumSpacing> set_spacing;
    /// The spacing the last mesh took.
    float SpacingValue() const { return _spacingValue; }

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;

    float _spacingValue = 0.0f;
};

/// Moves the lines that follow blank lines of the text beside it up, by `spacing_y` for each blank line above.
class TextHorSpacing : public Corvane::UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<TextHorSpacing>& type);

    float spacing_y = 0.0f;

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;
};

/// Gives the text beside it a line spacing chosen for its length, whenever its layout is marked for rebuild.
class UITextLineExpand : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UITextLineExpand>& type);

    struct BindSpacing {
        static void Describe(Engine::TypeBuilder<BindSpacing>& type);

        int32_t textLength = 0;
        float textSpacing = 1.0f;
    };

    void ModifyLineSpacing();

    std::vector<BindSpacing> set_spacing;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::TextGraphic> m_text;
    Engine::Subscription layoutDirtied;
};

}  // namespace Game

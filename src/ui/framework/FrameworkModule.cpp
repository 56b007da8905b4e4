/*
 * Hands the UI framework's enums and classes to the engine's type registry in one explicit call.
 * Enums go in with a full name string and a list of name and value pairs. Classes go in as
 * template arguments, and those such as ButtonEx give their own name, base and fields in a static
 * Describe. The function adds to the registry it is passed and keeps no state of its own. A new
 * class needs its header among the includes and a place in one of the lists.
 */
#include "ui/framework/FrameworkModule.h"

#include "engine/object/TypeRegistry.h"
#include "ui/framework/controls/ButtonActivator.h"
#include "ui/framework/controls/ButtonEx.h"
#include "ui/framework/controls/ButtonTransition.h"
#include "ui/framework/controls/ToggleActivator.h"
#include "ui/framework/controls/ToggleAnimator.h"
#include "ui/framework/controls/ToggleColor.h"
#include "ui/framework/controls/ToggleInteractable.h"
#include "ui/framework/controls/ToggleSprite.h"
#include "ui/framework/display/UI3DDisplay.h"
#include "ui/framework/display/UI3DDisplayCamera.h"
#include "ui/framework/display/UI3DDisplayRecord.h"
#include "ui/framework/effects/UIBlur.h"
#include "ui/framework/effects/UICurvedText.h"
#include "ui/framework/effects/UICylinderText.h"
#include "ui/framework/effects/UIDepthEffect.h"
#include "ui/framework/effects/UIFlippable.h"
#include "ui/framework/effects/UIGradient.h"
#include "ui/framework/effects/UIGrayscale.h"
#include "ui/framework/effects/UIImageMirror.h"
#include "ui/framework/effects/UIInnerBevel.h"
#include "ui/framework/effects/UILetterSpacing.h"
#include "ui/framework/effects/UIMaterialEffect.h"
#include "ui/framework/effects/UIOuterBevel.h"
#include "ui/framework/effects/UIOverlayTexture.h"
#include "ui/framework/effects/UISkew.h"
#include "ui/framework/events/EventTriggerListener.h"
#include "ui/framework/events/UIEventBind.h"
#include "ui/framework/events/UIEventTable.h"
#include "ui/framework/graphics/ProceduralGraphics.h"
#include "ui/framework/layout/FlowLayoutGroup.h"
#include "ui/framework/layout/RadialLayoutGroup.h"
#include "ui/framework/layout/RichTextGroup.h"
#include "ui/framework/variables/UIVariableBind.h"
#include "ui/framework/variables/UIVariableBindActive.h"
#include "ui/framework/variables/UIVariableBindColor.h"
#include "ui/framework/variables/UIVariableBindGray.h"
#include "ui/framework/variables/UIVariableBindImage.h"
#include "ui/framework/variables/UIVariableBindImageBool.h"
#include "ui/framework/variables/UIVariableBindRawImage.h"
#include "ui/framework/variables/UIVariableBindText.h"
#include "ui/framework/variables/UIVariableTable.h"
#include "ui/framework/views/GridView.h"
#include "ui/framework/views/LinearView.h"
#include "ui/framework/views/PageView.h"
#include "ui/framework/widgets/Accordion.h"
#include "ui/framework/widgets/LoadRawImageURL.h"
#include "ui/framework/widgets/UIFollowTarget.h"

namespace Corvane {

// Callers need only the forward declaration of the registry in the header. The includes above
// bring the full class definitions, which nested names such as UINameTable::BindPair cannot do
// without.
void RegisterUiFrameworkTypes(Engine::TypeRegistry& types) {
    // The names are plain strings that the compiler does not tie to the enumerators. Renaming an
    // enumerator stops the build here, but its string keeps the old name until it is changed by
    // hand.
    types.AddEnum<UIVariableType>("Corvane.UIVariableType", {{"Boolean", UIVariableType::Boolean},
                                                             {"Integer", UIVariableType::Integer},
                                                             {"Float", UIVariableType::Float},
                                                             {"String", UIVariableType::String},
                                                             {"Asset", UIVariableType::Asset}});
    // The registered name places this enum inside UIVariableBindBool, although the C++ type is
    // named without that class. The name is therefore written out in full and cannot be worked out
    // from the C++ scope.
    types.AddEnum<BooleanLogic>("Corvane.UIVariableBindBool.BooleanLogic",
                                {{"And", BooleanLogic::And}, {"Or", BooleanLogic::Or}});
    // "Great" and "GreatEqual" are the registered spellings, the same as the enumerators, so a
    // lookup by name has to use them as they stand.
    types.AddEnum<CompareModeEnum>("Corvane.UIVariableBindBool.CompareModeEnum",
                                   {{"Less", CompareModeEnum::Less},
                                    {"LessEqual", CompareModeEnum::LessEqual},
                                    {"Equal", CompareModeEnum::Equal},
                                    {"Great", CompareModeEnum::Great},
                                    {"GreatEqual", CompareModeEnum::GreatEqual}});
    // The name belongs to UIVariableBindActive, yet ToggleActivator stores the same enum as its
    // transitionMode. A mode added here has to be handled there too: Transite tests for Fade alone
    // and switches at once for any other value.
    types.AddEnum<TransitionModeEnum>("Corvane.UIVariableBindActive.TransitionModeEnum",
                                      {{"Instant", TransitionModeEnum::Instant}, {"Fade", TransitionModeEnum::Fade}});
    // UIVariableBindSlider goes in here, while TweenType, the enum named after it, follows only at
    // the end of the function.
    types.Add<UIVariable, UIVariableTable, UIVariableBind, VariableRef, UIVariableBindBool, UIVariableBindActive,
              UIVariableBindColor, UIVariableBindGray, UIVariableBindImageBool, UIVariableBindInteractable,
              UIVariableBindToggle, UIVariableBindText, UIVariableBindSlider, UIVariableBindDrapdown,
              UIVariableBindAttach, UIVariableBindImage, UIVariableBindRawImage, UIVariableBindRawImageURL>();
    types.AddEnum<ScrollDirectionEnum>(
        "Corvane.GridView.ScrollDirectionEnum",
        {{"Horizontal", ScrollDirectionEnum::Horizontal}, {"Vertical", ScrollDirectionEnum::Vertical}});
    types.AddEnum<FillDirectionEnum>("Corvane.GridView.FillDirectionEnum", {{"Forward", FillDirectionEnum::Forward},
                                                                            {"Reverse", FillDirectionEnum::Reverse}});
    // These are the same two value names as in ScrollDirectionEnum, but the C++ type is a separate
    // one, so it has its own entry under PageView.
    types.AddEnum<PageDirectionEnum>(
        "Corvane.PageView.PageDirectionEnum",
        {{"Horizontal", PageDirectionEnum::Horizontal}, {"Vertical", PageDirectionEnum::Vertical}});
    types.Add<CellData, ListView, GridView, LinearView, PageView, RectTransformExtensions>();
    // Nested types are listed in their own right, each just before its owner: BindPair before
    // UINameTable, FocusKeyEvent before UIEventBindInputFieldKey.
    types.Add<UIEventTable, UINameTable::BindPair, UINameTable, UIEventBind, UIEventBindClick, UIEventBindPressDown,
              UIEventBindPressUp, UIEventBindTouch, UIEventBindToggle, UIEventBindSlider, UIEventBindDropdown,
              UIEventBindInputField, UIEventBindInputFieldKey::FocusKeyEvent, UIEventBindInputFieldKey>();
    types.Add<EventTriggerListener, PassEvent, PassPointerClickEvent, PassPointerDownEvent, PassPointerUpEvent,
              ClickSound, RadialLayoutGroup, LoadRawImageURL, Accordion, AccordionElement, UIFollowTarget>();
    // Here the enum is nested in C++ as well, so the registered name follows the scope, with dots
    // for the double colons. Its class has already been added in the call above.
    types.AddEnum<Accordion::Transition>("Corvane.Accordion.Transition", {{"Instant", Accordion::Transition::Instant},
                                                                          {"Tween", Accordion::Transition::Tween}});
    // Each pair carries the enumerator itself, so the place in the list does not set the value.
    // GlobalFullRect comes first here and last among the texture modes of UIOverlayTexture.
    types.AddEnum<GradientModeEnum>("Corvane.GradientModeEnum", {{"GlobalFullRect", GradientModeEnum::GlobalFullRect},
                                                                 {"Local", GradientModeEnum::Local},
                                                                 {"GlobalTextArea", GradientModeEnum::GlobalTextArea}});
    types.AddEnum<GradientDirectionEnum>(
        "Corvane.GradientDirectionEnum",
        {{"Vertical", GradientDirectionEnum::Vertical}, {"Horizontal", GradientDirectionEnum::Horizontal}});
    // UIGradient has a ColorModeEnum of its own, distinct from the one registered further down.
    // Both contain "Additive", and only the full names, "Corvane.UIGradient.ColorModeEnum" and
    // "Corvane.ColorModeEnum", tell them apart.
    types.AddEnum<UIGradient::ColorModeEnum>("Corvane.UIGradient.ColorModeEnum",
                                             {{"Override", UIGradient::ColorModeEnum::Override},
                                              {"Additive", UIGradient::ColorModeEnum::Additive},
                                              {"Multiply", UIGradient::ColorModeEnum::Multiply}});
    types.Add<UIVertexListPool, UIMeshEffect, UIGradient, UIEffectMaterialKey, UIMaterialEffect, UILetterSpacing,
              UITextExpand>();
    // Without a qualifier this is the namespace's own ColorModeEnum. Writing the gradient's enum
    // here by mistake would fail to build, since it has no Blend or Screen among its registered
    // values.
    types.AddEnum<ColorModeEnum>(
        "Corvane.ColorModeEnum",
        {{"Blend", ColorModeEnum::Blend}, {"Additive", ColorModeEnum::Additive}, {"Screen", ColorModeEnum::Screen}});
    types.AddEnum<UIOverlayTexture::TextureModeEnum>(
        "Corvane.UIOverlayTexture.TextureModeEnum",
        {{"Local", UIOverlayTexture::TextureModeEnum::Local},
         {"GlobalTextArea", UIOverlayTexture::TextureModeEnum::GlobalTextArea},
         {"GlobalFullRect", UIOverlayTexture::TextureModeEnum::GlobalFullRect}});
    types.Add<UIBlur, UIGrayscale, UIOverlayTexture, UIInnerBevel, UIDepthEffect, UIOuterBevel>();
    // The modes of UISkew, UICurvedText and UIImageMirror are registered here, ahead of the
    // classes themselves, which are added together near the end.
    types.AddEnum<UISkew::SkewMode>("Corvane.UISkew.SkewMode", {{"FullRect", UISkew::SkewMode::FullRect},
                                                                {"TextArea", UISkew::SkewMode::TextArea}});
    types.AddEnum<UICurvedText::CurveModeEnum>(
        "Corvane.UICurvedText.CurveModeEnum",
        {{"TextArea", UICurvedText::CurveModeEnum::TextArea}, {"FullRect", UICurvedText::CurveModeEnum::FullRect}});
    types.AddEnum<UIImageMirror::MirrorModeType>("Corvane.UIImageMirror.MirrorModeType",
                                                 {{"Horizontal", UIImageMirror::MirrorModeType::Horizontal},
                                                  {"Vertical", UIImageMirror::MirrorModeType::Vertical},
                                                  {"Quad", UIImageMirror::MirrorModeType::Quad}});
    // ToggleSprite and UIToggleSprite are two different classes, not a repeated entry.
    // ButtonTransition looks for a ButtonEx on its object, so the two are used as a pair.
    types.Add<ButtonEx, ButtonTransition, ButtonActivator, ToggleActivator, ToggleAnimator, ToggleColor,
              ToggleInteractable, ToggleSprite, UIToggleSprite>();
    types.Add<UI3DDisplay, UI3DDisplayCamera, UI3DDisplayRecord>();
    types.Add<CircleImage, CircleRawImage, RadarChartLine, RadarChartPolygon, UIBlock, UIBlockPolygon>();
    types.AddEnum<FlowLayoutGroup::RowAnchor>("Corvane.FlowLayoutGroup.RowAnchor",
                                              {{"Upper", FlowLayoutGroup::RowAnchor::Upper},
                                               {"Middle", FlowLayoutGroup::RowAnchor::Middle},
                                               {"Lower", FlowLayoutGroup::RowAnchor::Lower}});
    types.Add<FlowLayoutGroup, RichTextGroup>();
    types.Add<UISkew, UICurvedText, UICylinderText, UIFlippable, UIImageMirror>();
    // The name points to UIVariableBindSlider, added near the top. As with BooleanLogic, the C++
    // type is written without that class.
    types.AddEnum<TweenType>("Corvane.UIVariableBindSlider.TweenType", {{"IncreaseOnly", TweenType::IncreaseOnly},
                                                                        {"DecreaseOnly", TweenType::DecreaseOnly},
                                                                        {"DoubleWay", TweenType::DoubleWay}});
}

}  // namespace Corvane

/*
 * Makes the user interface's classes and enums known to the type registry under the names that
 * scripts use, and brings up the canvas drawing service. Classes are handed over by their C++ type
 * alone, while each enum is spelled out here with its script name and a name for each listed
 * value. The module keeps no state of its own: registration writes to the registry it is given,
 * and drawing lives in its service.
 */
#include "engine/ui/UiModule.h"

#include "engine/object/TypeRegistry.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasDrawing.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/graphic/MaskableGraphic.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/graphic/Shadow.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/image/SpriteAtlas.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "engine/ui/scroller/Scroller.h"
#include "engine/ui/text/TextGraphic.h"

namespace Engine {

void StartUiDrawing() {
    // The result is dropped because the call matters for its effect: asking for a service brings
    // it into being, just as TimelineWorld's constructor asks for AnimationWorld.
    Service<CanvasDrawing>();
}

// Adding a class to the interface means adding it to one of the Add lists, and adding an enum
// means another AddEnum with a pair for each value. A value added to a C++ enum does not show up
// by itself. The names are string literals, so renaming a C++ enumerator leaves scripts as they
// were, while editing a string changes the name that they must use.
void RegisterUiTypes(TypeRegistry& types) {
    types.Add<CanvasBatchRenderer>();
    types.Add<RectTransform, RectTransformUtility, Canvas, CanvasScaler, CanvasGroup>();
    types.Add<RectOffset, LayoutGroup, HorizontalOrVerticalLayoutGroup, HorizontalLayoutGroup, VerticalLayoutGroup>();
    types.Add<LayoutElement, ContentSizeFitter, AspectRatioFitter, LayoutUtility, LayoutRebuilder>();
    types.Add<UIVertex, VertexHelper, CanvasRenderer, Graphic, MaskableGraphic, RawImage, RectMask2D, Mask,
              BaseMeshEffect, Shadow, Outline>();
    types.Add<Font, TextGraphic, Sprite, SpriteAtlas, ImageGraphic>();
    // The script name need not follow the C++ one: ImageType stands on its own in C++ but is named
    // as if nested in an Image class.
    types.AddEnum<ImageType>("Engine.Image.Type", {{"Simple", ImageType::Simple},
                                                   {"Sliced", ImageType::Sliced},
                                                   {"Tiled", ImageType::Tiled},
                                                   {"Filled", ImageType::Filled}});
    // Horizontal and Vertical come back in several enums below. Each list belongs to its own enum,
    // so the same value name can stand for different things.
    types.AddEnum<FillMethod>("Engine.Image.FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                          {"Vertical", FillMethod::Vertical},
                                                          {"Radial90", FillMethod::Radial90},
                                                          {"Radial180", FillMethod::Radial180},
                                                          {"Radial360", FillMethod::Radial360}});
    types.Add<RaycastResult, BaseEventData, AxisEventData, PointerEventData, GraphicRaycaster, EventSystem>();
    types.Add<ColorBlock, Navigation, Selectable, Button, ToggleGroup, Toggle, Slider, Scrollbar, ScrollRect>();
    // OptionData is nested in Dropdown but is a type of its own to the registry, so it needs its
    // own entry beside the class that contains it.
    types.Add<InputCaret, InputField, Dropdown::OptionData, Dropdown>();
    types.Add<ScrollerCellView, ScrollerDelegate, Scroller>();
    // Vertical comes first here, while RectTransform.Axis below starts with Horizontal. Each pair
    // carries its enumerator, so the number behind a name comes from the enum's declaration and
    // not from its place in the list.
    types.AddEnum<Scroller::ScrollDirection>(
        "Engine.Scroller.ScrollDirection",
        {{"Vertical", Scroller::ScrollDirection::Vertical}, {"Horizontal", Scroller::ScrollDirection::Horizontal}});
    using Field = InputField;
    // Field is a shorthand for this function only; the script name still spells out InputField.
    types.AddEnum<Field::ContentType>("Engine.InputField.ContentType",
                                      {{"Standard", Field::ContentType::Standard},
                                       {"IntegerNumber", Field::ContentType::IntegerNumber},
                                       {"DecimalNumber", Field::ContentType::DecimalNumber},
                                       {"Alphanumeric", Field::ContentType::Alphanumeric},
                                       {"Password", Field::ContentType::Password}});
    // Each nested enum takes a call of its own, even when two belong to the same class, as with
    // ContentType above.
    types.AddEnum<Field::LineType>("Engine.InputField.LineType",
                                   {{"SingleLine", Field::LineType::SingleLine},
                                    {"MultiLineSubmit", Field::LineType::MultiLineSubmit},
                                    {"MultiLineNewline", Field::LineType::MultiLineNewline}});
    // Like ImageType, a free enum in C++ that scripts see under the class it serves.
    types.AddEnum<SliderDirection>("Engine.Slider.Direction", {{"LeftToRight", SliderDirection::LeftToRight},
                                                               {"RightToLeft", SliderDirection::RightToLeft},
                                                               {"BottomToTop", SliderDirection::BottomToTop},
                                                               {"TopToBottom", SliderDirection::TopToBottom}});
    types.AddEnum<ScrollRect::MovementType>("Engine.ScrollRect.MovementType",
                                            {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                             {"Elastic", ScrollRect::MovementType::Elastic},
                                             {"Clamped", ScrollRect::MovementType::Clamped}});
    types.AddEnum<Navigation::Mode>("Engine.Navigation.Mode", {{"None", Navigation::Mode::None},
                                                               {"Horizontal", Navigation::Mode::Horizontal},
                                                               {"Vertical", Navigation::Mode::Vertical},
                                                               {"Automatic", Navigation::Mode::Automatic},
                                                               {"Explicit", Navigation::Mode::Explicit}});
    // Two transitions have names here, so a further one in Selectable would need its own pair
    // before it could be used by name.
    types.AddEnum<Selectable::Transition>(
        "Engine.Selectable.Transition",
        {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    // None closes this list, though it opens the others that have it. Check the enum's declaration
    // before taking a zero value to mean no direction.
    types.AddEnum<MoveDirection>("Engine.MoveDirection", {{"Left", MoveDirection::Left},
                                                          {"Up", MoveDirection::Up},
                                                          {"Right", MoveDirection::Right},
                                                          {"Down", MoveDirection::Down},
                                                          {"None", MoveDirection::None}});
    // Bold and italic together have a name of their own, so the pair is chosen as one value
    // instead of by combining two.
    types.AddEnum<FontStyle>("Engine.FontStyle", {{"Normal", FontStyle::Normal},
                                                  {"Bold", FontStyle::Bold},
                                                  {"Italic", FontStyle::Italic},
                                                  {"BoldAndItalic", FontStyle::BoldAndItalic}});
    // The two wrap modes are separate enums and not interchangeable: both have Overflow, but the
    // other choice is Wrap across and Truncate down.
    types.AddEnum<HorizontalWrapMode>("Engine.HorizontalWrapMode",
                                      {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    types.AddEnum<VerticalWrapMode>("Engine.VerticalWrapMode", {{"Truncate", VerticalWrapMode::Truncate},
                                                                {"Overflow", VerticalWrapMode::Overflow}});
    // Edge names four sides and Axis, below, two directions; both are nested in RectTransform in
    // C++ and in their script names alike.
    types.AddEnum<RectTransform::Edge>("Engine.RectTransform.Edge", {{"Left", RectTransform::Edge::Left},
                                                                     {"Right", RectTransform::Edge::Right},
                                                                     {"Top", RectTransform::Edge::Top},
                                                                     {"Bottom", RectTransform::Edge::Bottom}});
    types.AddEnum<RectTransform::Axis>("Engine.RectTransform.Axis", {{"Horizontal", RectTransform::Axis::Horizontal},
                                                                     {"Vertical", RectTransform::Axis::Vertical}});
    // Registered directly under Engine and not under Canvas, so scripts name it without a class in
    // front.
    types.AddEnum<RenderMode>("Engine.RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                    {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                    {"WorldSpace", RenderMode::WorldSpace}});
    using Scaler = CanvasScaler;
    // Scaler shortens the C++ side only. The three enums that follow are all nested in
    // CanvasScaler, and their script names keep the full class name.
    types.AddEnum<Scaler::ScaleMode>("Engine.CanvasScaler.ScaleMode",
                                     {{"ConstantPixelSize", Scaler::ScaleMode::ConstantPixelSize},
                                      {"ScaleWithScreenSize", Scaler::ScaleMode::ScaleWithScreenSize},
                                      {"ConstantPhysicalSize", Scaler::ScaleMode::ConstantPhysicalSize}});
    types.AddEnum<Scaler::ScreenMatchMode>("Engine.CanvasScaler.ScreenMatchMode",
                                           {{"MatchWidthOrHeight", Scaler::ScreenMatchMode::MatchWidthOrHeight},
                                            {"Expand", Scaler::ScreenMatchMode::Expand},
                                            {"Shrink", Scaler::ScreenMatchMode::Shrink}});
    types.AddEnum<Scaler::Unit>("Engine.CanvasScaler.Unit", {{"Centimeters", Scaler::Unit::Centimeters},
                                                             {"Millimeters", Scaler::Unit::Millimeters},
                                                             {"Inches", Scaler::Unit::Inches},
                                                             {"Points", Scaler::Unit::Points},
                                                             {"Picas", Scaler::Unit::Picas}});
    // The values count along rows of three, so row * 3 + column gives the anchor: LowerCenter is 2
    // * 3 + 1 = 7, and 7 / 3 = 2 and 7 % 3 = 1 lead back. Reordering the enum would break such
    // arithmetic, while reordering these pairs would leave the numbers alone.
    types.AddEnum<TextAnchor>("Engine.TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                    {"UpperCenter", TextAnchor::UpperCenter},
                                                    {"UpperRight", TextAnchor::UpperRight},
                                                    {"MiddleLeft", TextAnchor::MiddleLeft},
                                                    {"MiddleCenter", TextAnchor::MiddleCenter},
                                                    {"MiddleRight", TextAnchor::MiddleRight},
                                                    {"LowerLeft", TextAnchor::LowerLeft},
                                                    {"LowerCenter", TextAnchor::LowerCenter},
                                                    {"LowerRight", TextAnchor::LowerRight}});
    using Fit = ContentSizeFitter::FitMode;
    // The class itself was added further up; its enum is a separate entry, so removing or renaming
    // ContentSizeFitter means changing both places.
    types.AddEnum<Fit>(
        "Engine.ContentSizeFitter.FitMode",
        {{"Unconstrained", Fit::Unconstrained}, {"MinSize", Fit::MinSize}, {"PreferredSize", Fit::PreferredSize}});
    using Aspect = AspectRatioFitter::AspectMode;
    // Two of the modes name the side that leads: in WidthControlsHeight the width is the given one
    // and the height follows, and HeightControlsWidth is the reverse.
    types.AddEnum<Aspect>("Engine.AspectRatioFitter.AspectMode", {{"None", Aspect::None},
                                                                  {"WidthControlsHeight", Aspect::WidthControlsHeight},
                                                                  {"HeightControlsWidth", Aspect::HeightControlsWidth},
                                                                  {"FitInParent", Aspect::FitInParent},
                                                                  {"EnvelopeParent", Aspect::EnvelopeParent}});
}

}  // namespace Engine

/*
 * Enters the UI widget types into the type registry that the caller passes in. One function does
 * it all, with a variadic Add for classes and AddEnum for the two enums, whose values are paired
 * with their names. The function keeps no state of its own and returns nothing, so its whole
 * effect is on the registry. A widget joins this set by having its header included above and its
 * class named in one of the lists.
 */
#include "ui/widgets/WidgetsModule.h"

#include "engine/object/TypeRegistry.h"
#include "ui/widgets/adapters/ResolutionAdapter.h"
#include "ui/widgets/adapters/ResolutionImageAdapter.h"
#include "ui/widgets/adapters/SafeAreaAdpater.h"
#include "ui/widgets/drag/UIDrag.h"
#include "ui/widgets/effects/EmojiTextGradient.h"
#include "ui/widgets/effects/EmojiTextShadow.h"
#include "ui/widgets/effects/OutlineEX.h"
#include "ui/widgets/effects/TextOutline.h"
#include "ui/widgets/effects/UITextBold.h"
#include "ui/widgets/effects/UITextSpacing.h"
#include "ui/widgets/effects/UIVertexOptimize.h"
#include "ui/widgets/embedded/UI3DModel.h"
#include "ui/widgets/embedded/UIEffect.h"
#include "ui/widgets/emoji/EmojiSingleImage.h"
#include "ui/widgets/emoji/EmojiText.h"
#include "ui/widgets/extensions/ControlExtensions.h"
#include "ui/widgets/extensions/ToggleClickHandler.h"
#include "ui/widgets/follow/UIFollowTarget.h"
#include "ui/widgets/grey/GreyGraphics.h"
#include "ui/widgets/grey/UIGrey.h"
#include "ui/widgets/joystick/UIJoystick.h"
#include "ui/widgets/lists/ListViewCell.h"
#include "ui/widgets/lists/ListViewDelegate.h"
#include "ui/widgets/lists/ListViewPageScroll.h"
#include "ui/widgets/lists/ListViewPageScroll2.h"
#include "ui/widgets/lists/ListViewSimpleDelegate.h"
#include "ui/widgets/lists/PageViewSimpleDelegate.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/masks/UIClipModifier.h"
#include "ui/widgets/masks/UIRectMask2DEx.h"
#include "ui/widgets/mirror/MainCamerCullUIs.h"
#include "ui/widgets/mirror/SrpGraphic.h"
#include "ui/widgets/nodes/NodePrefabList.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"
#include "ui/widgets/orders/UIOverrideOrder.h"
#include "ui/widgets/placement/UIChangeRotation.h"
#include "ui/widgets/pointer/ButtonClickScale.h"
#include "ui/widgets/pointer/PenetratEvent.h"
#include "ui/widgets/pointer/PolygonClickImage.h"
#include "ui/widgets/pointer/UIMouseClick.h"
#include "ui/widgets/prefabs/LoadRawImage.h"
#include "ui/widgets/prefabs/UIPrefabLoader.h"
#include "ui/widgets/review/IosAudit.h"
#include "ui/widgets/text/TextExtensions.h"
#include "ui/widgets/text/TextInputLimitChar.h"
#include "ui/widgets/text/UIPalceholder.h"
#include "ui/widgets/triggers/ListenTrigger.h"
#include "ui/widgets/video/VideoMovie.h"

namespace Game {

void RegisterUiWidgetsTypes(Engine::TypeRegistry& types) {
    // The registered name carries the namespace with a dot, and each value is paired with its text
    // by hand. A value added to LineMode gets no name here until it is added to this list too.
    types.AddEnum<EmojiTextSpace::LineMode>("EmojiTextSpace.LineMode", {{"Top", EmojiTextSpace::LineMode::Top},
                                                                        {"Middle", EmojiTextSpace::LineMode::Middle},
                                                                        {"Under", EmojiTextSpace::LineMode::Under}});
    types.Add<EmojiTextSpace::EmojiText, EmojiTextSpace::EmojiSingleImage>();
    types.Add<EmojiTextSpace::EmojiTextShadow, EmojiTextSpace::EmojiTextGradient, OutlineEX, TextOutline>();
    types.Add<UITextBold, UIVertexOptimize>();
    // The nested BindNumSpacing and BindSpacing are types in their own right and are listed beside
    // the classes that enclose them.
    types.Add<UITextSpacing::BindNumSpacing, UITextSpacing, TextHorSpacing, UITextLineExpand::BindSpacing,
              UITextLineExpand>();
    types.Add<TextExtensions, TextInputLimitChar>();
    types.Add<NodePrefabElement, NodePrefabList>();
    types.Add<ListViewCell, ListViewDelegate, ListViewSimpleDelegate>();
    types.Add<ListViewPageScroll, ListViewPageScroll2, PageViewSimpleDelegate>();
    types.Add<ButtonClickScale, UIMouseClick, PolygonClickImage, PenetratEvent, UIPalceholder, ListenTrigger>();
    types.Add<UIChangeRotation, UIReAdjustLocalPosToInt, UIPrefabLoader, UIPrefabPanel, LoadRawImage>();
    types.Add<VideoMovie>();
    // These adapters work at different levels: SafeAreaAdpater moves a rectangle's edges,
    // ResolutionAdapter sets a canvas scaler, and ResolutionImageAdapter scales a single image.
    types.Add<SafeAreaAdpater, ResolutionAdapter, ResolutionImageAdapter>();
    types.Add<IosAudit, IosAuditMgr>();
    types.Add<UIDrag>();
    types.Add<OverrideOrderGroupMgr, UIOverrideOrder, UIImageOverrideOrder>();
    // MainCamerCullUIs is in SrpEngine::WebGL, so it needs its full path from within Game.
    types.Add<SrpGraphic, SrpEngine::WebGL::MainCamerCullUIs>();
    types.Add<UIEffect, UI3DModel>();
    // SoftEdgeMaterial is nested in UIRectMask2DEx and has an entry of its own. UIClipModifier is
    // in Corvane and must be qualified here.
    types.Add<ClearMaskGraphic, UIRectMask2DEx, UIRectMask2DEx::SoftEdgeMaterial, Corvane::UIClipModifier>();
    // Unlike LineMode above, this enum is registered under a bare name with no namespace in front.
    // Its three pairs must likewise be kept in step with the enum by hand.
    types.AddEnum<JoystickMode>("JoystickMode", {{"Fixed", JoystickMode::Fixed},
                                                 {"Dynamic", JoystickMode::Dynamic},
                                                 {"LocalDynamic", JoystickMode::LocalDynamic}});
    types.Add<UIJoystick>();
    // This UIFollowTarget is named without the Corvane qualifier and comes from the follow
    // folder's header. The Corvane class of the same name describes itself as
    // "Corvane.UIFollowTarget", which keeps the two names apart.
    types.Add<UIFollowTarget, UIFollowDistanceAnimationCurve, UIFollowDistance>();
    types.Add<UIGrey, GreyRectText, RectGreyImage, RectGreyRawImage>();
    types.Add<Corvane::ToggleClickHandler, EventTriggerListenerExtensions, ButtonExtensions, ToggleExtensions,
              SliderExtensions, CanvasGroupExtensions, InputFieldExtensions>();
}

}  // namespace Game

/*
 * Tests dragging an element and dropping it on another, first through direct handler calls and
 * then in a packaged run. The direct tests share one hand-made pointer event and check what a drag
 * changes on the element, what it puts back, and which drops reach the listener. The packaged test
 * runs a Lua script that injects mouse input, takes a picture in the middle of the drag and prints
 * what the callbacks receive. The test then checks that output and the colours of two pixels.
 */
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/EngineTest.h"
#include "support/PackageTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/drag/UIDrag.h"

namespace Game {
namespace {

using Engine::GameObject;
using testing::HasSubstr;

class UIDragTest : public Testing::EngineTest {
protected:
    UIDragTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>();
        runtime.StepFrame();  // The screen takes its place.
    }

    // The element has no canvas and no canvas group of its own, so any that a test finds later was
    // added by that test or by the drag.
    Engine::Ref<UIDrag> Element(const char* name) {
        const auto object = GameObject::Create(name, &screen->GetTransform());
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<UIDrag>();
    }

    Engine::Ref<GameObject> screen;
    // Nothing is being dragged in this event until a test sets pointerDrag; the begin and end
    // handlers are called with it as it is.
    std::shared_ptr<Engine::PointerEventData> pointer = std::make_shared<Engine::PointerEventData>();
};

TEST_F(UIDragTest, AnElementWithItsOwnCanvasGetsItBackAsItWas) {
    const auto item = Element("item");
    const auto own = item->GetGameObject().AddComponent<Engine::Canvas>();
    // Both values are set by hand before the drag, so giving the canvas back with default settings
    // would fail the checks at the end.
    own->SetOverrideSorting(true);
    own->SetSortingOrder(3);
    item->GetTransform().SetPosition({5, 6, 0});
    item->SetIsCanDrag(true);
    item->OnBeginDrag(*pointer);
    EXPECT_TRUE(own->OverrideSorting());
    EXPECT_EQ(own->SortingOrder(), UIDrag::kLiftedSortingOrder);
    // The lifted element must not catch raycasts, or it would cover the slot beneath the pointer
    // and the drop would never reach it.
    EXPECT_FALSE(item->GetGameObject().GetComponent<Engine::CanvasGroup>()->BlocksRaycasts());
    // No drag handler is called here; the move by hand stands for the drag, so that the return to
    // (5, 6, 0) can be seen.
    item->GetTransform().SetPosition({50, 60, 0});
    item->OnEndDrag(*pointer);
    // The components are looked up after a frame, which leaves time for a removal that is carried
    // out at the end of one.
    runtime.StepFrame();
    // The canvas must be the very same component, not a new one with equal settings.
    EXPECT_EQ(item->GetGameObject().GetComponent<Engine::Canvas>(), own);
    EXPECT_TRUE(own->OverrideSorting());
    EXPECT_EQ(own->SortingOrder(), 3);
    EXPECT_FALSE(item->GetGameObject().GetComponent<Engine::CanvasGroup>());
    EXPECT_EQ(item->GetTransform().Position(), Engine::Vector3(5, 6, 0));
    EXPECT_EQ(TakeLogs("OnBeginDrag"), 1);
    EXPECT_EQ(TakeLogs("OnEndDrag"), 1);
}

TEST_F(UIDragTest, AStartAtTheOriginIsNotMovedBackButItsCanvasGoes) {
    const auto item = Element("item");
    item->GetTransform().SetPosition({0, 0, 0});
    item->SetIsCanDrag(true);
    item->OnBeginDrag(*pointer);
    // The element came without a canvas, so this one was added by the drag and has to be gone
    // after it.
    ASSERT_TRUE(item->GetGameObject().GetComponent<Engine::Canvas>());
    item->GetTransform().SetPosition({7, 0, 0});
    item->OnEndDrag(*pointer);
    runtime.StepFrame();
    // The element stays at 7, where the drag left it. A start at (0, 0, 0) is not restored, unlike
    // the start at (5, 6, 0) in the test above.
    EXPECT_EQ(item->GetTransform().Position(), Engine::Vector3(7, 0, 0));
    EXPECT_FALSE(item->GetGameObject().GetComponent<Engine::Canvas>());
    // Without leave to drag, nothing happens at all.
    item->SetIsCanDrag(false);
    int began = 0;
    item->beginDragCallback.Add([&] { ++began; });
    // A refused drag must stop before the callback and before the canvas is added; both are
    // checked.
    item->OnBeginDrag(*pointer);
    EXPECT_EQ(began, 0);
    EXPECT_FALSE(item->GetGameObject().GetComponent<Engine::Canvas>());
    TakeLogs("OnBeginDrag");
    TakeLogs("OnEndDrag");
}

TEST_F(UIDragTest, ADropReportsTheDraggedElementsDataAndIgnoresStrangers) {
    const auto slot = Element("slot");
    slot->SetIsCanDrop(true);
    // The list heard is a global so that the later RunLua call can read what the listener stored.
    RunLua(R"(
        local item = Engine.GameObject.Find("screen/item") or Engine.GameObject("item")
        heard = {}
        local slot = Engine.GameObject.Find("screen/slot"):GetComponent(UIDrag)
        local function told(data, dragged) heard[#heard + 1] = data.name .. " from " .. dragged.name end
        slot:ListenDropCallback(told)
    )");
    const auto item = Element("item");
    // The data is set on the dragged element, not on the slot, and the listener receives it along
    // with the dragged object.
    RunLua("Engine.GameObject.Find('screen/item'):GetComponent(UIDrag):SetDragData({name = 'Blade'})");
    pointer->pointerDrag = Engine::Ref<GameObject>(&item->GetGameObject());
    slot->OnDrop(*pointer);
    // This object has no UIDrag, and the third drop has no dragged object at all. Neither may
    // reach the listener or the log, so the joined list holds a single entry and OnDrop is logged
    // once.
    pointer->pointerDrag = GameObject::Create("stranger");
    slot->OnDrop(*pointer);
    pointer->pointerDrag = {};
    slot->OnDrop(*pointer);
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "Blade from item");
    EXPECT_EQ(TakeLogs("OnDrop"), 1);
}

/// An item on a lower screen dragged by the mouse onto a slot of a higher one, and let go there.
constexpr std::string_view kDragScript = R"lua(
Engine.GameObject("events"):AddComponent(Engine.EventSystem)
local backdrop = Engine.GameObject("backdrop"):AddComponent(Engine.Camera)
backdrop.clearFlags = 2  -- A solid colour.
backdrop.backgroundColor = Engine.Color(0, 0, 0, 1)
backdrop.cullingMask = 0
local function screen(name, order)
    local object = Engine.GameObject(name)
    local canvas = object:AddComponent(Engine.Canvas)
    canvas.sortingOrder = order
    object:AddComponent(Engine.GraphicRaycaster)
    return object
end
local function square(parent, name, x, color)
    local object = Engine.GameObject(name, parent.transform)
    local image = object:AddComponent(Engine.RawImage)
    image.color = color
    local rect = object:GetComponent(Engine.RectTransform)
    rect.sizeDelta = Engine.Vector2(30, 30)
    rect.anchoredPosition = Engine.Vector2(x, 0)
    return object:AddComponent(UIDrag)
end
local item = square(screen("bag", 0), "Blade", -50, Engine.Color(0, 1, 0, 1))
item:SetIsCanDrag(true)
item:SetDragData({name = "Blade", power = 7})
local slot = square(screen("equip", 5), "slot", 50, Engine.Color(1, 0, 0, 1))
slot:SetIsCanDrop(true)
slot:ListenDropCallback(function(data, dragged) print("dropped", data.name, data.power, dragged.name) end)
item:ListenEndDragCallback(function() print("ended") end)

local path = {{50, 50}, {70, 50}, {100, 50}, {130, 50}, {150, 50}}
function GameUpdate()
    local frame = Engine.Time.frameCount
    if frame == 3 then Engine.Input.InjectMouseMove(Engine.Vector2(50, 50)) end
    if frame == 4 then Engine.Input.InjectMouseButton(Engine.MouseButton.Left, true) end
    local step = frame - 4
    if step >= 1 and step <= #path then Engine.Input.InjectMouseMove(Engine.Vector2(path[step][1], path[step][2])) end
    if frame == 12 then Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/dragging.png") end
    if frame == 13 then Engine.Input.InjectMouseButton(Engine.MouseButton.Left, false) end
    if frame == 16 then
        local at = item.transform.position
        print("back", math.floor(at.x + 0.5), math.floor(at.y + 0.5))
        Engine.Application.Quit(0)
    end
end
)lua";

class UIDragClientTest : public Testing::PackageTest {};

// The script presses the button over the item in frame 4, moves it to the slot in frames 5 to 9,
// takes the picture in frame 12, lets go in frame 13 and reports the item's position in frame 16
// before quitting. The picture has to come before the release, as the item goes back after it.
TEST_F(UIDragClientTest, AnItemDraggedOverEveryScreenDropsItsDataOnASlotAndGoesBack) {
    // Writing a file creates the folder that the screenshot goes into.
    folder.Write("shots/.keep", "");
    // SHOTS is defined ahead of the script, which reads it as a global when it builds the
    // picture's path.
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kDragScript));

    // The size is tied to the script: on a screen 200 wide the offsets -50 and 50 from the centre
    // land at x = 50 and x = 150, the two ends of the mouse path. The 40 frames leave room beyond
    // frame 16, where the script quits.
    const Testing::Process::Result run = PackAndRun({"--frames", "40", "--size", "200x100"});

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Lua's print puts tabs between its values: the data's name and power, then the dragged
    // object's own name, which is also Blade.
    EXPECT_THAT(run.output, HasSubstr("dropped\tBlade\t7\tBlade"));
    EXPECT_THAT(run.output, HasSubstr("ended"));
    EXPECT_THAT(run.output, HasSubstr("back\t50\t50"));
    const auto bytes = Engine::Files::ReadBytes(folder / "shots" / "dragging.png");
    // Setting the variable keeps a copy of the picture in the folder it names; the checks do not
    // depend on it.
    if (const char* keep = std::getenv("CORVANE_PICTURES")) {
        Engine::Files::Write(Engine::Path(keep) / "dragging.png", bytes);
    }
    const Engine::PixelImage shot = Engine::ImageCodec::DecodePng(bytes).ToChannels(3);
    // Over the slot of the higher screen the item shows, and it has left its own place.
    const auto pixel = [&](size_t x, size_t y) {
        // Pixels lie row by row with three values each: (150, 50) in a picture 200 wide starts at
        // (50 * 200 + 150) * 3 = 30450.
        const size_t at = (y * static_cast<size_t>(shot.width) + x) * 3;
        return std::array<int, 3>{shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]};
    };
    // The slot is red and its screen sorts at 5, above the item's screen at 0. Green here means
    // the lifted item is drawn over the higher screen, and black at its old place is the camera's
    // backdrop.
    EXPECT_EQ(pixel(150, 50), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(pixel(50, 50), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace Game

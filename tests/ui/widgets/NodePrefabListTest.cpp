/*
 * Checks that a used list node can be put back to the state of its template. Two instances of one
 * JSON template are spawned, one playing the prefab and one the node; tests alter the node, call
 * ResetNode and compare. Descendants are matched against the template's, and the template's state
 * is cached at its first use until OnGameStop clears it. The last test covers a separate part, the
 * enable and disable callbacks of the component.
 */
#include "engine/ui/UiModule.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/nodes/NodePrefabList.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

class NodePrefabListTest : public Testing::EngineTest {
protected:
    NodePrefabListTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        // Both come from the same text, so any difference between them is one that a test has
        // made.
        prefab = Spawn(kTemplate);
        node = Spawn(kTemplate);
    }

    // The path must exist under the root, since the result of Find is used without a check.
    static Ref<GameObject> Child(const Ref<GameObject>& root, const char* path) {
        return Ref<GameObject>(&root->GetTransform().Find(path)->GetGameObject());
    }

    // Each child carries one thing to restore: the icon a position, the label a text and font
    // size, and the badge an inactive state. The icon has no text of its own, which a later test
    // relies on.
    static constexpr const char* kTemplate = R"({"name": "cell", "components": [{"type": "Engine.RectTransform"}],
        "children": [
            {"name": "icon", "components": [{"type": "Engine.RectTransform", "anchoredPosition": [4, 5]}]},
            {"name": "label", "components": [{"type": "Engine.RectTransform"},
                {"type": "Engine.Text", "text": "Blade", "fontSize": 18}]},
            {"name": "badge", "components": [{"type": "Engine.RectTransform"}], "active": false}]})";

    Ref<GameObject> prefab;
    Ref<GameObject> node;
};

TEST_F(NodePrefabListTest, ANodeTakesBackItsTemplatesPlacesStatesAndTexts) {
    Child(node, "icon")->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({40, -3});
    Child(node, "icon")->SetActive(false);
    Child(node, "badge")->SetActive(true);
    Child(node, "label")->GetComponent<Engine::TextGraphic>()->SetText("Spear x3");
    Child(node, "label")->GetComponent<Engine::TextGraphic>()->SetFontSize(30);
    // The root is altered too, as the reset has to cover the node itself and not just its
    // descendants.
    node->GetTransform().SetLocalScale({2, 2, 2});

    NodePrefabList::ResetNode(node, prefab);

    EXPECT_EQ(Child(node, "icon")->GetComponent<Engine::RectTransform>()->AnchoredPosition(), Engine::Vector2(4, 5));
    EXPECT_TRUE(Child(node, "icon")->ActiveSelf());
    // Active states are restored in both directions: the icon is switched on again and the badge
    // off again.
    EXPECT_FALSE(Child(node, "badge")->ActiveSelf());
    EXPECT_EQ(Child(node, "label")->GetComponent<Engine::TextGraphic>()->GetText(), "Blade");
    EXPECT_EQ(Child(node, "label")->GetComponent<Engine::TextGraphic>()->FontSize(), 18);
    EXPECT_EQ(node->GetTransform().LocalScale(), Engine::Vector3(1, 1, 1));
}

TEST_F(NodePrefabListTest, TemplatesAreMeasuredOnceUntilTheGameStops) {
    NodePrefabList::ResetNode(node, prefab);
    // A template changed later keeps its first state until the caches go.
    Child(prefab, "label")->GetComponent<Engine::TextGraphic>()->SetText("Bow");
    const auto other = Spawn(kTemplate);
    NodePrefabList::ResetNode(other, prefab);
    // Bow would mean that the prefab was read again; Blade shows that the state cached by the
    // first ResetNode was used.
    EXPECT_EQ(Child(other, "label")->GetComponent<Engine::TextGraphic>()->GetText(), "Blade");
    NodePrefabList::OnGameStop();
    NodePrefabList::ResetNode(other, prefab);
    EXPECT_EQ(Child(other, "label")->GetComponent<Engine::TextGraphic>()->GetText(), "Bow");
}

TEST_F(NodePrefabListTest, ExtraDescendantsStayAndTextsWithoutATemplateTextEmpty) {
    const auto extra = GameObject::Create("extra", &node->GetTransform());
    extra->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({9, 9});
    // A text where the template has none becomes empty.
    const auto icon = Child(node, "icon");
    icon->AddComponent<Engine::TextGraphic>()->SetText("x");
    NodePrefabList::ResetNode(node, prefab);
    // The template has no child called extra, so there is nothing to restore it to and its
    // position stays at 9, 9.
    EXPECT_EQ(extra->GetComponent<Engine::RectTransform>()->AnchoredPosition(), Engine::Vector2(9, 9));
    EXPECT_EQ(icon->GetComponent<Engine::TextGraphic>()->GetText(), "");
    // The font size is cleared along with the text, since the template's icon offers neither.
    EXPECT_EQ(icon->GetComponent<Engine::TextGraphic>()->FontSize(), 0);
}

TEST_F(NodePrefabListTest, EnablingAndDisablingAreToldToTheCallbacks) {
    const auto list = node->AddComponent<NodePrefabList>();
    int enabled = 0;
    int disabled = 0;
    // The component is already enabled here, and registering does not report that: the one enable
    // counted comes from switching it off and on.
    list->RegisterEnableCallback([&] { ++enabled; }, [&] { ++disabled; });
    list->SetEnabled(false);
    list->SetEnabled(true);
    list->UnRegisterEnableCallback();
    // A second disable after unregistering must not be heard, so the count stays at 1.
    list->SetEnabled(false);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(disabled, 1);
}

}  // namespace
}  // namespace Game

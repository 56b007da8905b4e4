/*
 * Checks a cut-scene controller that puts live actors in the place of placeholders on a timeline.
 * The fixture builds a one-second timeline, a player bound to a placeholder and a controller with
 * buttons and a follower effect. Tests then add actors, play, and step frames of 0.02 s to see
 * movement, signals and the end callback. Many checks concern what the controller must undo
 * afterwards: cloth it switched off and followers it added. The last test covers the hand-over
 * from one player to the next.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BoneCloth.h"
#include "engine/timeline/TimelineModule.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/controls/Button.h"
#include "game/actors/ActorTest.h"
#include "game/actors/CGController.h"
#include "game/actors/TransformFollowers.h"

namespace Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::TimelineTrackKind;
using Game::AttachTransform;
using Game::CGController;

/// An actor with a hand and a cape that sways.
Ref<GameObject> Hero(const std::string& name) {
    const auto hero = GameObject::Create(name);
    // Each figure has the same "arm/hand" path, so an effect aimed at the placeholder's hand can
    // be pointed at the matching hand of the actor that replaces it.
    GameObject::Create("hand", GameObject::Create("arm", hero->GetTransform())->GetTransform());
    const auto cape = GameObject::Create("cape", hero->GetTransform());
    GameObject::Create("hem", cape->GetTransform())->GetTransform().SetLocalPosition({0, -1, 0});
    cape->AddComponent<Engine::BoneCloth>();
    return hero;
}

/// A cut-scene of one second: track "Hero" walks its figure 10 units along Z inside the group "Cast", and track
/// "Cues" calls `OnArrive` at 0.5 s on the controller. It has a skip button and two choice buttons.
class CGControllerTest : public ActorTest {
protected:
    CGControllerTest() {
        Engine::RegisterAnimationTypes(types);
        Engine::RegisterTimelineTypes(types);
        Engine::RegisterUiTypes(types);
        const auto walk = Engine::Create<Engine::AnimationClip>();
        // At one frame per second the two keys lie one second apart, so z grows by 10 units a
        // second, which is 0.2 per step of 0.02 s.
        walk->frameRate = 1.0f;
        walk->bones.push_back({"", {{0, 0, 0}, {0, 0, 10}}});
        timeline = Engine::Create<Engine::Timeline>();
        timeline->duration = 1.0;
        Engine::TimelineTrack& cast = timeline->tracks.emplace_back();
        cast.name = "Cast";
        Engine::TimelineTrack& hero = cast.children.emplace_back();
        hero.name = "Hero";
        hero.kind = TimelineTrackKind::Animation;
        hero.clips.push_back({0.0, 1.0, 0.0, 1.0, walk});
        // Growing timeline->tracks may move its elements, so the references cast and hero must not
        // be used after this line.
        Engine::TimelineTrack& cues = timeline->tracks.emplace_back();
        cues.name = "Cues";
        cues.kind = TimelineTrackKind::Signal;
        cues.signals = {{0.5, "OnArrive"}};

        root = GameObject::Create("cut");
        // The cut stays inactive while it is put together, so that the player and the controller
        // find their bindings, buttons and effects filled in when it goes live.
        root->SetActive(false);
        placeholder = Hero("placeholder");
        placeholder->GetTransform().SetParent(&root->GetTransform());
        const auto director = GameObject::Create("director", root->GetTransform());
        player = director->AddComponent<Engine::TimelinePlayer>([&](Engine::TimelinePlayer& p) {
            p.playOnAwake = false;
            p.SetPlayableAsset(timeline);
            // Bindings go by track name. "Cues" is bound to the root because the controller that
            // receives OnArrive sits there.
            p.bindings = {{"Hero", placeholder}, {"Cues", root}};
        });
        const auto spark = GameObject::Create("spark", root->GetTransform())->AddComponent<AttachTransform>();
        // The effect starts out following the placeholder's hand; AddActor has to move this target
        // over to the live actor.
        spark->target = placeholder->GetTransform().Find("arm/hand");
        controller = root->AddComponent<CGController>([&](CGController& c) {
            c.skinBtn = Button("skip");
            c.operaBtns = {Button("left"), Button("right")};
            c.roleEffcts = {spark};
        });
        root->SetActive(true);
        controller->SetPlayEndCallback([this] { ++ends; });
        controller->SetArriveCallback([this] { ++arrivals; });
    }

    Ref<Engine::Button> Button(const std::string& name) {
        return GameObject::Create(name, root->GetTransform())->AddComponent<Engine::Button>();
    }

    // Inactive children are searched too, since a placeholder is hidden once an actor has replaced
    // it and its cape would not be found otherwise.
    static bool ClothOn(const Ref<GameObject>& actor) {
        return actor->GetComponentInChildren<Engine::BoneCloth>(Engine::Inactive::Include)->Enabled();
    }

    Ref<Engine::Timeline> timeline;
    Ref<GameObject> root;
    Ref<GameObject> placeholder;
    Ref<Engine::TimelinePlayer> player;
    Ref<CGController> controller;
    int ends = 0;
    int arrivals = 0;
};

TEST_F(CGControllerTest, TheLiveActorTakesThePlaceholdersPlaceAndMovesWithTheClipClothOffUntilTheEnd) {
    EXPECT_FALSE(ClothOn(placeholder));  // The template's own cloth goes off when it is made.
    const auto hero = Hero("hero");
    hero->GetTransform().Find("arm")->SetLocalPosition({0.5f, 1.5f, 0});
    // The actor is handed over inactive and without an Animator; AddActor must switch it on and
    // supply the Animator that the clip drives.
    hero->SetActive(false);
    ASSERT_TRUE(controller->AddActor(hero, "Hero", true));
    EXPECT_FALSE(placeholder->ActiveSelf());
    EXPECT_TRUE(hero->ActiveSelf());
    EXPECT_TRUE(hero->GetComponent<Engine::Animator>());
    EXPECT_EQ(controller->roleEffcts[0]->target.Get(), hero->GetTransform().Find("arm/hand").Get());
    EXPECT_FALSE(ClothOn(hero));

    controller->Play();
    // 26 steps make 0.52 s: the clip stands at z = 5.2 and the signal at 0.5 s has just fired
    // once, while the cloth is still held off.
    runtime.StepFrames(26);
    EXPECT_NEAR(hero->GetTransform().LocalPosition().z, 5.2f, 1e-3f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(ClothOn(hero));
    // Now 56 steps or 1.12 s have passed, beyond the end at 1.0 s. The end gives the cloth back to
    // both figures and empties the list of choice buttons.
    runtime.StepFrames(30);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(ClothOn(hero));
    EXPECT_TRUE(ClothOn(placeholder));
    EXPECT_FALSE(placeholder->ActiveSelf());  // Placeholders stay hidden.
    EXPECT_TRUE(controller->operaBtns.empty());
    // Further frames after the end must not report it a second time.
    runtime.StepFrames(5);
    EXPECT_EQ(ends, 1);
}

TEST_F(CGControllerTest, AnActorForNoTrackOrNoActorChangesNothing) {
    const auto hero = Hero("hero");
    // Both refusals must come before any side effect: the placeholder stays visible and bound, the
    // actor keeps its cloth and nothing is recorded in newActorList.
    EXPECT_FALSE(controller->AddActor(hero, "Villain", true));
    EXPECT_FALSE(controller->AddActor(nullptr, "Hero", true));
    EXPECT_TRUE(placeholder->ActiveSelf());
    EXPECT_TRUE(ClothOn(hero));
    EXPECT_TRUE(controller->newActorList.empty());
    EXPECT_EQ(player->GetGenericBinding("Hero").Get(), placeholder.Get());
}

TEST_F(CGControllerTest, SkipEndsOnceAndStopNeverCallsTheEnd) {
    // Skip before Play has nothing to end, so the callback is not called.
    controller->Skip();
    EXPECT_EQ(ends, 0);
    controller->Play();
    runtime.StepFrames(3);
    // The button leads to the same ending as Skip, and the callback arrives within the press,
    // before another frame runs.
    controller->skinBtn->Press();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->IsPlaying());
    runtime.StepFrames(3);
    EXPECT_EQ(ends, 1);

    // The callback is set afresh so that the count could rise. 60 frames are 1.2 s, longer than
    // the timeline, so a count still at 1 shows that Stop ends playback silently.
    controller->SetPlayEndCallback([this] { ++ends; });
    controller->Play();
    runtime.StepFrames(3);
    controller->Stop();
    runtime.StepFrames(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(CGControllerTest, ChoiceButtonsCallBackWithTheirIndexAndTheirListenersAddUp) {
    std::vector<int> chosen;
    // Indexes count from zero, so 1 means operaBtns[1]. Both listeners on it run in the order they
    // were added, giving 1 and then 1 * 10.
    controller->SetOperaBtnCallback(1, [&](int index) { chosen.push_back(index); });
    controller->SetOperaBtnCallback(1, [&](int index) { chosen.push_back(index * 10); });
    // With two buttons, index 2 is out of range and must be ignored. Pressing operaBtns[0], which
    // has no listener, adds nothing either.
    controller->SetOperaBtnCallback(2, [&](int index) { chosen.push_back(index); });
    controller->operaBtns[1]->Press();
    controller->operaBtns[0]->Press();
    EXPECT_EQ(chosen, (std::vector<int>{1, 10}));
}

TEST_F(CGControllerTest, TheClearTakesOnlyWhatAddActorGaveAndLeavesClothThatWasOff) {
    // A follower on the placeholder is passed on to the actors with its target and offset, which
    // the checks on "resting" confirm.
    const auto follower = placeholder->AddComponent<AttachTransform>();
    follower->target = &root->GetTransform();
    follower->offset = {0, 1, 0};
    const auto hero = Hero("hero");
    // This follower belongs to the actor from the start, so the clean-up must leave it alone. The
    // one given to "resting" must go.
    const auto own = hero->AddComponent<AttachTransform>();
    const auto resting = Hero("resting");
    // Cloth that was already off must stay off after the end: the controller may switch on only
    // what it switched off itself.
    resting->GetComponentInChildren<Engine::BoneCloth>()->SetEnabled(false);
    controller->AddActor(resting, "Hero", false);
    controller->AddActor(hero, "Hero", false);
    const auto given = resting->GetComponent<AttachTransform>();
    ASSERT_TRUE(given);
    EXPECT_EQ(given->target.Get(), &root->GetTransform());
    EXPECT_EQ(given->offset, Engine::Vector3(0, 1, 0));
    controller->Play();
    controller->Skip();
    runtime.StepFrame();
    EXPECT_TRUE(own);
    EXPECT_FALSE(resting->GetComponent<AttachTransform>());
    EXPECT_TRUE(ClothOn(hero));
    EXPECT_FALSE(ClothOn(resting));
}

TEST_F(CGControllerTest, DestroyedMidPlayItGivesTheClothBackWithoutAnEnd) {
    const auto hero = Hero("hero");
    controller->AddActor(hero, "Hero", false);
    controller->Play();
    runtime.StepFrames(5);
    // At 0.1 s the cut goes away while the actor, which is not its child, lives on. Its cloth must
    // come back, but the callback stays silent because the scene never reached its end.
    Engine::Destroy(root);
    runtime.StepFrames(2);
    EXPECT_TRUE(ClothOn(hero));
    EXPECT_EQ(ends, 0);
}

TEST_F(CGControllerTest, MutingReachesTracksAtAnyDepthFromTheNextStep) {
    const auto hero = Hero("hero");
    controller->AddActor(hero, "Hero", false);
    controller->Play();
    runtime.StepFrames(10);
    // "Hero" is nested inside "Cast" while "Cues" is at the top level, so the search by name has
    // to go down into child tracks.
    controller->SetTrackMute("Hero", true);
    controller->SetTrackMute("Cues", true);
    const float z = hero->GetTransform().LocalPosition().z;
    // 10 + 20 steps reach 0.6 s, past the signal at 0.5 s, so no arrival proves that the mute
    // works. The actor stays exactly where it was at 0.2 s.
    runtime.StepFrames(20);
    EXPECT_EQ(hero->GetTransform().LocalPosition().z, z);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(CGControllerTest, ScriptsReachTheControllerAndItsPlayer) {
    // Index 5 has no button, so that callback must not raise an error. The value 7 comes from the
    // receive callback, and a second OnRecive must be harmless.
    EXPECT_EQ(RunLua(R"(
        local cut = Engine.GameObject.Find("cut"):GetComponent(CGController)
        local hero = Engine.GameObject("lua hero")
        local picked = -1
        cut:SetOperaBtnCallback(5, function(index) picked = index end)
        local added = cut:AddActor(hero, "Hero", false)
        cut:SetReciveCallback(function() picked = 7 end)
        cut:OnRecive()
        cut:OnRecive()
        return string.format("%s %d %.1f", tostring(added), picked, cut:GetPlayableDirector().duration)
    )"),
              "true 7 1.0");
}

TEST_F(CGControllerTest, ANextPlayerTakesOverWhenTheFirstHoldsAtItsEnd) {
    // With Hold the player keeps its last pose at the end, so the chain has to notice the end time
    // itself and cannot wait for the player to stop.
    player->extrapolationMode = Engine::TimelineWrapMode::Hold;
    const auto second = GameObject::Create("second");
    second->SetActive(false);
    const auto after = second->AddComponent<Engine::TimelinePlayer>([&](Engine::TimelinePlayer& p) {
        p.playOnAwake = false;
        p.SetPlayableAsset(timeline);
    });
    const auto chain = GameObject::Create("chain")->AddComponent<Game::CGNext>([&](Game::CGNext& n) {
        n.current = player;
        n.next = after;
    });
    EXPECT_EQ(chain->duration, 1.0);
    player->Play();
    // 49 steps are 0.98 s, just short of the end; three more reach 1.04 s, by which time the first
    // object is off and the second is on and playing.
    runtime.StepFrames(49);
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    runtime.StepFrames(3);
    EXPECT_FALSE(player->GetGameObject().ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_TRUE(after->IsPlaying());
    EXPECT_EQ(TakeLogs("Play: second"), 1);
}

}  // namespace
}  // namespace Testing

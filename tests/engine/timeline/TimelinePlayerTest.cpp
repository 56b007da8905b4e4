/*
 * Plays a two-second timeline on a small scene and checks what its tracks do to the objects bound
 * to them. The fixture builds the clip, the timeline, a figure, a lamp and a signal receiver, then
 * a player that ties tracks to objects by name. Tests call Play, step fixed frames of 0.02 s, so
 * that 50 frames are one second, and read the figure's z, the lamp's active flag or the receiver's
 * count. Many change the shared timeline before or between plays. The last two load timelines from
 * JSON and drive the player from Lua.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/timeline/Timeline.h"
#include "engine/timeline/TimelineModule.h"
#include "engine/timeline/TimelinePlayer.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using testing::HasSubstr;

/// Counts the signals that reach it.
class Ear final : public Component {
public:
    // Signals name their method by text, so "Arrive" and "Stop" in a timeline find their target
    // through the names registered here.
    static void Describe(TypeBuilder<Ear>& type) {
        type.Named("Testing.Ear").Base<Component>();
        type.Method<&Ear::Arrive>("Arrive");
        type.Method<&Ear::Stop>("Stop");
    }

    void Arrive() { ++arrivals; }
    // Stops the player from within its own signal, so a step can be ended halfway. It needs player
    // to be set.
    void Stop() { player->Stop(); }

    int arrivals = 0;
    Ref<TimelinePlayer> player;
};

class TimelinePlayerTest : public Testing::EngineTest {
protected:
    // The types are registered before anything is created from them. Each reference from
    // emplace_back is filled before the next element joins the same list, since growing a list can
    // move its elements.
    TimelinePlayerTest() {
        RegisterAnimationTypes(types);
        RegisterTimelineTypes(types);
        types.Add<Ear>();
        walk = Create<AnimationClip>();
        // One frame per second puts the two keys a second apart, so z runs from 0 to 10 in one
        // second and the arm's scale from 1 to 3.
        walk->frameRate = 1.0f;
        ClipBone& root = walk->bones.emplace_back();
        root.positions = {{0, 0, 0}, {0, 0, 10}};
        ClipBone& arm = walk->bones.emplace_back();
        arm.path = "Arm";
        arm.scales = {{1, 1, 1}, {3, 3, 3}};

        timeline = Create<Timeline>();
        timeline->duration = 2.0;
        TimelineTrack& group = timeline->tracks.emplace_back();
        group.name = "Cast";
        TimelineTrack& hero = group.children.emplace_back();
        hero.name = "Hero";
        hero.kind = TimelineTrackKind::Animation;
        // The values are start, duration, offset into the clip, speed and clip, so the walk covers
        // 0.5 to 1.5 s.
        hero.clips.push_back({0.5, 1.0, 0.0, 1.0, walk});
        TimelineTrack& lamp = timeline->tracks.emplace_back();
        lamp.name = "Lamp";
        lamp.kind = TimelineTrackKind::Activation;
        // The lamp is covered from 1.0 to 1.5 s.
        lamp.clips.push_back({1.0, 0.5});
        TimelineTrack& cues = timeline->tracks.emplace_back();
        cues.name = "Cues";
        cues.kind = TimelineTrackKind::Signal;
        cues.signals = {{0.0, "Arrive"}, {1.0, "Arrive"}};

        figure = GameObject::Create("figure");
        GameObject::Create("Arm", figure->GetTransform());
        figure->AddComponent<Animator>();
        lampObject = GameObject::Create("lamp");
        ear = GameObject::Create("director")->AddComponent<Ear>();
        // With playOnAwake off, nothing moves until a test calls Play. The bindings use the track
        // names, and Cues is bound to the component itself rather than to its object.
        player = ear->GetGameObject().AddComponent<TimelinePlayer>([&](TimelinePlayer& p) {
            p.playOnAwake = false;
            p.SetPlayableAsset(timeline);
            p.bindings = {{"Hero", figure}, {"Lamp", lampObject}, {"Cues", ear}};
        });
        ear->player = player;
    }

    /// Plays for a number of frames of 0.02 s.
    void Frames(int count) { runtime.StepFrames(count); }

    // The figure's z shows how far the walk has come: 5 means half a second into the clip.
    float Z() const { return figure->GetTransform().LocalPosition().z; }

    Ref<AnimationClip> walk;
    Ref<Timeline> timeline;
    Ref<GameObject> figure;
    Ref<GameObject> lampObject;
    Ref<Ear> ear;
    Ref<TimelinePlayer> player;
};

TEST_F(TimelinePlayerTest, OutputsAreTheTracksThatPlayNamedAfterThemAndStartWithTheirStoredBindings) {
    const auto& outputs = player->Outputs();
    // Four tracks give three outputs: the group Cast plays nothing itself, and its child Hero
    // takes the first place.
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0].StreamName(), "Hero");
    EXPECT_EQ(outputs[2].StreamName(), "Cues");
    EXPECT_EQ(player->GetBinding(0).Get(), figure.Get());
    // A component stands for its object.
    EXPECT_EQ(player->GetGenericBinding("Cues").Get(), ear.Get());
    EXPECT_FALSE(player->GetGenericBinding("Cast"));
}

TEST_F(TimelinePlayerTest, AnimationClipsPoseTheBoundFigureByScaledTimeFromTheirStart) {
    player->Play();
    Frames(25);  // 0.5 s: the clip begins.
    EXPECT_NEAR(Z(), 0.0f, 1e-4f);
    // At 1.0 s the clip is 0.5 s in, halfway between its keys, so z is 5 and the arm's scale 2.
    Frames(25);
    EXPECT_NEAR(Z(), 5.0f, 1e-4f);
    EXPECT_NEAR(figure->GetTransform().Find("Arm")->LocalScale().x, 2.0f, 1e-4f);
    // At half speed the clip moves half as far.
    Time::SetTimeScale(0.5f);
    // Ten frames at half speed add 0.1 s, taking the clip to 0.6 s.
    Frames(10);
    EXPECT_NEAR(Z(), 6.0f, 1e-4f);
    Time::SetTimeScale(1.0f);
    // Past its end the figure holds the clip's last pose.
    Frames(30);
    EXPECT_NEAR(Z(), 10.0f, 1e-4f);
}

TEST_F(TimelinePlayerTest, ClipInAndSpeedMapTheTimelineIntoTheClip) {
    // The clip is entered at 0.25 s and runs at half speed.
    timeline->tracks[0].children[0].clips[0] = {0.0, 2.0, 0.25, 0.5, walk};
    player->Play();
    Frames(50);
    // 0.25 + 1 s at half speed.
    EXPECT_NEAR(Z(), 7.5f, 1e-4f);
}

TEST_F(TimelinePlayerTest, TheTimelinePosesOverTheAnimator) {
    const auto still = Create<AnimationClip>();
    still->frameRate = 1.0f;
    still->loop = true;
    // Both keys hold z at -1, so if the Animator wrote its pose last, z would read -1.
    still->bones.push_back({"", {{0, 0, -1}, {0, 0, -1}}});
    const auto controller = Create<AnimatorController>();
    AnimatorControllerLayer& layer = controller->layers.emplace_back();
    layer.name = "Base";
    layer.states.push_back({"Still", "", still});
    figure->GetComponent<Animator>()->SetRuntimeController(controller);
    // Starting the walk at 0 makes 49 frames equal 0.98 s of clip, just short of its end.
    timeline->tracks[0].children[0].clips[0].start = 0.0;
    player->Play();
    Frames(49);
    EXPECT_NEAR(Z(), 9.8f, 1e-4f);
}

TEST_F(TimelinePlayerTest, ActivationClipsShowTheirObjectOnlyWhileTheyCoverTheTime) {
    player->Play();
    // The three checks fall at 0.2, 1.1 and 1.6 s: before, inside and after the lamp's clip.
    Frames(10);
    EXPECT_FALSE(lampObject->ActiveSelf());
    Frames(45);
    EXPECT_TRUE(lampObject->ActiveSelf());
    Frames(25);
    EXPECT_FALSE(lampObject->ActiveSelf());
}

TEST_F(TimelinePlayerTest, ASignalFiresOncePerCrossingAndAMuteCountsFromTheNextStep) {
    player->Play();
    Frames(1);
    EXPECT_EQ(ear->arrivals, 1);  // The one at 0, on starting there.
    Frames(60);
    EXPECT_EQ(ear->arrivals, 2);
    player->Stop();
    timeline->tracks[2].muted = true;
    player->Play();
    // This is 2.4 s, past the end, so the player has stopped itself and the next Play starts again
    // from 0.
    Frames(120);
    EXPECT_EQ(ear->arrivals, 2);
    // A muted group silences its children.
    timeline->tracks[2].muted = false;
    timeline->tracks[0].muted = true;
    // The earlier plays left the figure at the walk's last pose, so z is cleared to show that the
    // muted group does not move it.
    figure->GetTransform().SetLocalPosition({0, 0, 0});
    player->Play();
    Frames(60);
    // Cues sounds again and 1.2 s cross both signals: 2 + 2 = 4.
    EXPECT_EQ(ear->arrivals, 4);
    EXPECT_NEAR(Z(), 0.0f, 1e-4f);
}

TEST_F(TimelinePlayerTest, AtTheEndNoneStopsAtZeroAndHoldPlaysOnAtTheDuration) {
    player->Play();
    // 99 frames reach 1.98 s and two more would reach 2.02, so the end falls between the two
    // checks.
    Frames(99);
    EXPECT_TRUE(player->IsPlaying());
    Frames(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0.0);

    player->extrapolationMode = TimelineWrapMode::Hold;
    player->Play();
    // Three seconds of frames leave the time at exactly 2.0. The second play adds two arrivals,
    // and holding adds none.
    Frames(150);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 2.0);
    EXPECT_EQ(ear->arrivals, 4);
}

TEST_F(TimelinePlayerTest, ResumingFiresNoSignalAgainAtThePausedTime) {
    // The second signal sits exactly on the duration, where Hold keeps the time, so a careless
    // resume would fire it again.
    timeline->tracks[2].signals = {{0.0, "Arrive"}, {2.0, "Arrive"}};
    player->extrapolationMode = TimelineWrapMode::Hold;
    player->Play();
    Frames(110);
    EXPECT_EQ(ear->arrivals, 2);
    // Held at the duration, where the last signal sits.
    player->Pause();
    player->Play();
    Frames(5);
    EXPECT_EQ(ear->arrivals, 2);
    // Paused before the first step, the start still counts once.
    player->Stop();
    // No step runs between this Play and the Pause, so the signal at 0 is still due when play
    // resumes.
    player->Play();
    player->Pause();
    player->Play();
    Frames(1);
    EXPECT_EQ(ear->arrivals, 3);
}

TEST_F(TimelinePlayerTest, PauseKeepsTheTimeAndStopAndMovesPassNoSignals) {
    player->Play();
    Frames(30);
    player->Pause();
    Frames(30);
    EXPECT_NEAR(player->Time(), 0.6, 1e-6);
    // The jump from 0.6 to 1.5 passes the signal at 1.0 without firing it, so the count stays at
    // the one arrival from 0.
    player->SetTime(1.5);
    player->Play();
    Frames(5);
    EXPECT_EQ(ear->arrivals, 1);
    // A receiver that stops the player ends the step there.
    ear->GetGameObject().AddComponent<Ear>();
    timeline->tracks[2].signals = {{0.0, "Stop"}, {0.0, "Arrive"}};
    player->Stop();
    player->Play();
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ear->arrivals, 1);
}

TEST_F(TimelinePlayerTest, UnboundAndUnansweredTracksDoNothing) {
    player->SetGenericBinding("Hero", nullptr);
    // Binding a name that no track has is reported in the log.
    player->SetGenericBinding("Nobody", figure);
    EXPECT_EQ(TakeLogs("has no track \"Nobody\""), 1);
    // Ear registers no method called Vanish. The ten frames cross 0.1 s once, so one message is
    // logged.
    timeline->tracks[2].signals = {{0.1, "Vanish"}};
    player->Play();
    Frames(10);
    EXPECT_EQ(Z(), 0.0f);
    EXPECT_EQ(TakeLogs("answers the signal \"Vanish\""), 1);
}

TEST_F(TimelinePlayerTest, DestroyedBindingsAndTimelinesEndQuietly) {
    player->Play();
    Frames(10);
    DestroyImmediate(figure);
    DestroyImmediate(ear->GetGameObject().GetComponent<Ear>());
    // From 0.2 s this plays through the start of the Hero clip while its figure no longer exists;
    // the player must carry on.
    Frames(40);
    EXPECT_TRUE(player->IsPlaying());
    // Losing the timeline itself does end play, at the next step, and leaves no outputs.
    DestroyImmediate(timeline);
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->Outputs().empty());
}

TEST_F(TimelinePlayerTest, DocumentsAreCheckedFieldByField) {
    // The timeline names its clip by file, and the loader resolves walk.asset within the same
    // bundle. Two keys at one frame per second give the length of 1 checked below.
    const auto good = MakeBundle("cuts", {{"walk.asset", R"({"type": "Engine.AnimationClip", "frameRate": 1,
        "bones": [{"path": "", "positions": [[0, 0, 0], [0, 0, 10]]}]})"},
                                          {"intro.asset", R"({"type": "Engine.Timeline", "duration": 1,
        "tracks": [{"name": "Hero", "kind": 1, "clips": [{"start": 0, "duration": 1, "clip": "walk.asset"}]}]})"}});
    const auto intro = good->LoadAsset<Timeline>("assets/cuts/intro.asset");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->tracks[0].clips[0].clip->Length(), 1.0f);

    std::string deep = R"({"name": "leaf"})";
    // Wrapping the leaf kMaxDepth times gives kMaxDepth + 1 levels, one more than allowed.
    for (int i = 0; i < TimelineTrack::kMaxDepth; ++i) {
        deep = R"({"children": [)" + deep + "]}";
    }
    // Each expected text gives the path to the faulty field with indexes from 0: clips[1] is the
    // second clip, the one with duration -0.5.
    const std::vector<std::pair<std::string, std::string>> faults{
        {R"({"duration": -1})", "duration must be"},
        {R"({"duration": 1, "tracks": [{"kind": 7}]})", "tracks[0].kind: 7 is no kind"},
        {R"({"tracks": [{"kind": 2, "clips": [{"start": 1}, {"duration": -0.5}]}]})", "tracks[0].clips[1].duration"},
        {R"({"tracks": [{"children": [{"kind": 3, "signals": [{"time": -2}]}]}]})",
         "tracks[0].children[0].signals[0].time"},
        {R"({"tracks": [)" + deep + "]}", "nested more than 16"},
    };
    for (const auto& [fields, expected] : faults) {
        // substr(1) drops the opening brace so that the fields continue the object begun with
        // type: {"duration": -1} becomes {"type": "Engine.Timeline", "duration": -1}.
        const auto bundle = MakeBundle("bad", {{"cut.asset", R"({"type": "Engine.Timeline", )" + fields.substr(1)}});
        EXPECT_FALSE(bundle->LoadAsset<Timeline>("assets/bad/cut.asset")) << fields;
        EXPECT_EQ(TakeLogs(expected), 1) << fields;
        TakeLogs("");
    }
}

TEST_F(TimelinePlayerTest, ScriptsDriveThePlayer) {
    // No frame is stepped after Play, so the time still reads 1.2 as set. The Lamp binding returns
    // the figure, which replaced the lamp.
    EXPECT_EQ(RunLua(R"(
        local player = Engine.GameObject.Find("director"):GetComponent(Engine.TimelinePlayer)
        player:SetGenericBinding("Lamp", Engine.GameObject.Find("figure"))
        player.time = 1.2
        player:Play()
        return string.format("%d %.1f %.1f %s", player.state, player.time, player.duration,
                             player:GetGenericBinding("Lamp").name)
    )"),
              "1 1.2 2.0 figure");
    // 0/0 is NaN, which the time property must refuse with an error that names it.
    EXPECT_THAT(LuaError(R"(Engine.GameObject.Find("director"):GetComponent(Engine.TimelinePlayer).time = 0/0)"),
                HasSubstr("time"));
}

}  // namespace
}  // namespace Engine

// Timeline documents as bundles bring them, played on a rig: a figure with an arm, a lamp and the player's own
// object, which answers signals such as "Stop" and "Play". The input is the document's text, a zero byte, and then
// one byte per action: steps of a few frames at a chosen time scale, mutes, moves of the time, stops, plays and
// rebindings.
#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "FuzzRuntime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Error.h"
#include "engine/base/Json.h"
#include "engine/base/Time.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/TimelinePlayer.h"

namespace {

// The rig has a child named Arm but nothing at Missing/Bone, so the clip also brings a path that
// finds no target.
constexpr std::string_view kClip = R"({"type": "Engine.AnimationClip", "frameRate": 2, "loop": true, "bones": [
    {"path": "", "positions": [[0, 0, 0], [0, 0, 4], [1, 0, 4]]},
    {"path": "Arm", "rotations": [[0, 0, 0], [0, 90, 0], [0, 180, 0]], "scales": [[1, 1, 1], [2, 2, 2], [1, 1, 1]]},
    {"path": "Missing/Bone", "positions": [[1, 1, 1]]}]})";

// Gives null when the text does not parse, the writer refuses it or the bundle does not load. Only
// the engine's own errors are caught; others end the process.
Engine::Ref<Engine::Timeline> Load(std::string_view text) {
    const Engine::Path file =
        std::filesystem::temp_directory_path() / fmt::format("corvane-fuzz-timeline-{}", getpid());
    try {
        Engine::BundleWriter writer("cuts");
        // Stored in the same bundle as the input's document, so that a timeline can refer to it.
        writer.AddDocument("assets/cuts/walk.asset", Engine::Json::Parse(kClip));
        writer.AddDocument("assets/cuts/cut.asset", Engine::Json::Parse(text));
        std::move(writer).Write(file);
    } catch (const Engine::Error&) {
        return nullptr;
    }
    const Engine::Ref<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(file);
    std::filesystem::remove(file);
    return bundle ? bundle->LoadAsset<Engine::Timeline>("assets/cuts/cut.asset") : nullptr;
}

/// The rig object for an output of a kind, by a choice byte.
Engine::Ref<Engine::Object> Target(const Engine::TimelinePlayer::Output& output, uint8_t choice,
                                   const std::array<Engine::Ref<Engine::Object>, 4>& rig) {
    // A choice of 4, 9, 14 and so on unbinds the output.
    if (choice % 5 == 4) {
        return nullptr;
    }
    const size_t preferred = output.track->kind == Engine::TimelineTrackKind::Animation    ? 0
                             : output.track->kind == Engine::TimelineTrackKind::Activation ? 1
                                                                                           : 2;
    // Multiples of five give the object that suits the track; other choices step on from it around
    // the rig. For an animation track, 6 gives (0 + 6) % 4 = 2, the player. A step of a multiple
    // of four comes back to the suiting object: for an activation track, 8 gives (1 + 8) % 4 = 1.
    return rig[choice % 5 == 0 ? preferred : (preferred + choice) % rig.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const size_t textSize = std::find(text, text + size, '\0') - text;
    // Skips the zero byte. With none in the input, textSize equals size, and min keeps the pointer
    // at the end with no actions left. Four bytes "{}", zero and 5 give a text of two bytes and
    // one action.
    const uint8_t* actions = data + std::min(textSize + 1, size);
    const size_t actionCount = size - std::min(textSize + 1, size);

    Fuzz::FuzzRuntime runtime;
    const Engine::Ref<Engine::Timeline> timeline = Load(std::string_view(text, textSize));
    if (!timeline) {
        return 0;
    }
    const auto figure = Engine::GameObject::Create("figure");
    const auto arm = Engine::GameObject::Create("Arm", figure->GetTransform());
    const auto animator = figure->AddComponent<Engine::Animator>();
    const auto lamp = Engine::GameObject::Create("lamp", figure->GetTransform());
    const auto director = Engine::GameObject::Create("director");
    const auto player = director->AddComponent<Engine::TimelinePlayer>(
        [&](Engine::TimelinePlayer& p) { p.SetPlayableAsset(timeline); });
    // The order matters: Target picks the suiting object by its index here, the animator at 0, the
    // lamp at 1 and the player at 2.
    const std::array<Engine::Ref<Engine::Object>, 4> rig{animator, lamp, player, arm};
    const auto& outputs = player->Outputs();
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Choice 0 starts each output on its suiting object; mismatches come later, through the
        // rebinding action.
        player->SetBinding(i, Target(outputs[i], 0, rig));
    }

    // The player is tested before every action, so the loop ends as soon as it is gone.
    for (size_t a = 0; a < actionCount && player; ++a) {
        const uint8_t action = actions[a];
        // The low three bits choose the action and the upper five, 0 to 31, are its argument. Byte
        // 90 is action 2 with argument 11: time scale 1.5 for two frames.
        const uint8_t argument = action >> 3;
        switch (action & 7) {
            case 0:
            case 1:
            case 2:
                // The scale runs from 0, where time stands still, to 3.5, and the step from one to
                // four frames.
                Engine::Time::SetTimeScale(static_cast<float>(argument % 8) * 0.5f);
                runtime.StepFrames(1 + argument / 8);
                break;
            case 3:
                // Guards the remainder below, which would divide by zero for a timeline without
                // outputs.
                if (!player->Outputs().empty()) {
                    Engine::TimelineTrack& track = *player->Outputs()[argument % player->Outputs().size()].track;
                    track.muted = !track.muted;
                }
                break;
            case 4:
                // Argument 24 is the very end, and 25 to 31 lie past it, up to about 1.29 times
                // the duration.
                player->SetTime(player->Duration() * static_cast<double>(argument) / 24.0);
                break;
            case 5:
                player->Stop();
                break;
            case 6:
                player->Play();
                // Set after Play, so that Play itself still runs under the mode chosen before.
                player->extrapolationMode =
                    argument % 2 == 0 ? Engine::TimelineWrapMode::None : Engine::TimelineWrapMode::Hold;
                break;
            // Only 7 is left for this case. One argument picks both the output and its new target,
            // so 4 unbinds output 4 % count.
            default:
                if (!player->Outputs().empty()) {
                    const size_t output = argument % player->Outputs().size();
                    player->SetBinding(output, Target(player->Outputs()[output], argument, rig));
                }
                break;
        }
    }
    // One more frame, so that the last action is also followed by an update.
    runtime.StepFrame();
    return 0;
}

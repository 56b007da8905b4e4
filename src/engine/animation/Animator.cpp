/*
 * Runs the layered state machines of a controller and writes the blended pose to bone transforms.
 * Bind sets up values, layers, keys and behaviours from the controller's machines, and Update
 * steps the layers one by one before PoseAndWrite samples and mixes them. Play and the cross fades
 * only leave a request, which the layer takes in its next step. Behaviours and event listeners may
 * rebind the animator from inside a step, so bindings is raised when those lists are replaced, and
 * the stepping code compares it after calling out.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/AnimationWorld.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// Bits of Pose::parts, which tell the parts that a clip has given a value from those it left
// alone.
constexpr uint8_t kPosition = 1;
constexpr uint8_t kRotation = 2;
constexpr uint8_t kScale = 4;

/// The length of a state without a clip.
constexpr float kEmptyLength = 1.0f;

// The reflected CRC-32 of each byte value, worked out at compile time so that StringToHash handles
// a byte with one lookup.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}();

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

void AnimatorStateInfo::Describe(TypeBuilder<AnimatorStateInfo>& type) {
    type.Named("Engine.AnimatorStateInfo");
    type.Property<&AnimatorStateInfo::fullPathHash>("fullPathHash");
    type.Property<&AnimatorStateInfo::shortNameHash>("shortNameHash");
    type.Property<&AnimatorStateInfo::fullPathHash>("nameHash");
    type.Property<&AnimatorStateInfo::tagHash>("tagHash");
    type.Property<&AnimatorStateInfo::normalizedTime>("normalizedTime");
    type.Property<&AnimatorStateInfo::length>("length");
    type.Property<&AnimatorStateInfo::speed>("speed");
    type.Property<&AnimatorStateInfo::speedMultiplier>("speedMultiplier");
    type.Property<&AnimatorStateInfo::loop>("loop");
    type.Method<&AnimatorStateInfo::IsName>("IsName");
    type.Method<&AnimatorStateInfo::IsTag>("IsTag");
}

// A name matches with or without its layer, since Bind hashes both forms.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == fullPathHash || hash == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return Animator::StringToHash(tag) == tagHash;
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Named("Engine.Animator").Base<Component>();
    type.Stored<&Animator::controller>("runtimeAnimatorController");
    type.Property<&Animator::RuntimeController, &Animator::SetRuntimeController>("runtimeAnimatorController");
    type.Stored<&Animator::cullingMode>("cullingMode").Scripted();
    type.Stored<&Animator::speed>("speed").Scripted();
    type.Property<&Animator::IsInitialized>("isInitialized");
    type.Static<&Animator::StringToHash>("StringToHash");
    type.Method<static_cast<float (Animator::*)(int) const>(&Animator::GetFloat)>("GetFloat");
    type.Method<static_cast<float (Animator::*)(std::string_view) const>(&Animator::GetFloat)>("GetFloat");
    type.Method<static_cast<void (Animator::*)(int, float)>(&Animator::SetFloat)>("SetFloat");
    type.Method<static_cast<void (Animator::*)(std::string_view, float)>(&Animator::SetFloat)>("SetFloat");
    type.Method<static_cast<int (Animator::*)(int) const>(&Animator::GetInteger)>("GetInteger");
    type.Method<static_cast<int (Animator::*)(std::string_view) const>(&Animator::GetInteger)>("GetInteger");
    type.Method<static_cast<void (Animator::*)(int, int)>(&Animator::SetInteger)>("SetInteger");
    type.Method<static_cast<void (Animator::*)(std::string_view, int)>(&Animator::SetInteger)>("SetInteger");
    type.Method<static_cast<bool (Animator::*)(int) const>(&Animator::GetBool)>("GetBool");
    type.Method<static_cast<bool (Animator::*)(std::string_view) const>(&Animator::GetBool)>("GetBool");
    type.Method<static_cast<void (Animator::*)(int, bool)>(&Animator::SetBool)>("SetBool");
    type.Method<static_cast<void (Animator::*)(std::string_view, bool)>(&Animator::SetBool)>("SetBool");
    type.Method<static_cast<void (Animator::*)(int)>(&Animator::SetTrigger)>("SetTrigger");
    type.Method<static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger)>("SetTrigger");
    type.Method<static_cast<void (Animator::*)(int)>(&Animator::ResetTrigger)>("ResetTrigger");
    type.Method<static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger)>("ResetTrigger");
    type.Property<&Animator::ParameterCount>("parameterCount");
    type.Property<&Animator::Parameters>("parameters");
    type.Property<&Animator::LayerCount>("layerCount");
    type.Method<&Animator::GetLayerName>("GetLayerName");
    type.Method<&Animator::GetLayerIndex>("GetLayerIndex");
    type.Method<&Animator::GetLayerWeight>("GetLayerWeight");
    type.Method<&Animator::SetLayerWeight>("SetLayerWeight");
    type.Method<&Animator::GetCurrentAnimatorStateInfo>("GetCurrentAnimatorStateInfo");
    type.Method<&Animator::GetNextAnimatorStateInfo>("GetNextAnimatorStateInfo");
    type.Method<&Animator::IsInTransition>("IsInTransition");
    // The default time of minus infinity is not a position: TakeRequest takes a non-finite time to
    // mean that a state already playing keeps its running time.
    type.Method<static_cast<void (Animator::*)(int, int, float)>(&Animator::Play)>("Play").Defaults(-1, -kInfinity);
    type.Method<static_cast<void (Animator::*)(std::string_view, int, float)>(&Animator::Play)>("Play").Defaults(
        -1, -kInfinity);
    type.Method("CrossFade", [](Animator& self, std::string_view state, float duration, int layer,
                                float offset) { self.CrossFade(StringToHash(state), duration, layer, offset); })
        .Defaults(-1, 0.0f);
    type.Method<&Animator::CrossFade>("CrossFade").Defaults(-1, 0.0f);
    type.Method("CrossFadeInFixedTime",
                [](Animator& self, std::string_view state, float seconds, int layer, float offset) {
                    self.CrossFadeInFixedTime(StringToHash(state), seconds, layer, offset);
                })
        .Defaults(-1, 0.0f);
    type.Method<&Animator::CrossFadeInFixedTime>("CrossFadeInFixedTime").Defaults(-1, 0.0f);
    type.Method<&Animator::Update>("Update");
    type.Method<&Animator::Rebind>("Rebind");
}

// CRC-32 over the bytes of the name, kept as a signed int, so hashes may be negative: "123456789"
// gives 0xCBF43926, which is -873187034. An empty name gives 0.
int Animator::StringToHash(std::string_view name) {
    uint32_t crc = 0xffffffffu;
    for (const char c : name) {
        crc = kCrcTable[(crc ^ static_cast<uint8_t>(c)) & 0xffu] ^ (crc >> 8);
    }
    return static_cast<int>(crc ^ 0xffffffffu);
}

Animator::Animator() = default;

Animator::~Animator() = default;

// While disabled only the reference changes, because OnEnable binds anyway. Unbind goes first,
// since Bind returns early without machines and would leave the old controller's values and layers
// in place.
void Animator::SetRuntimeController(const Ref<RuntimeAnimatorController>& value) {
    controller = value;
    if (listed) {
        Unbind();
        Bind();
    }
}

void Animator::OnEnable() {
    // Coming back into play starts the machines afresh, as a new start would. Until then the last values stay
    // readable, so that a sibling may keep them across the pause.
    Service<AnimationWorld>().Add(*this);
    listed = true;
    Unbind();
    Bind();
}

void Animator::OnDisable() {
    listed = false;
    Service<AnimationWorld>().Remove(*this);
}

// Builds the run-time side of the controller. The new lists follow the order of the machines' own
// parameters, layers and states, so one index serves both, and the other methods rely on that.
void Animator::Bind() {
    machines = controller ? controller->Machines() : nullptr;
    if (!machines) {
        return;
    }
    values.clear();
    parameterIndex.clear();
    for (const AnimatorControllerParameter& parameter : machines->parameters) {
        // The index is the position in values and in machines->parameters alike. Of two parameters
        // with one hash, the first keeps the entry.
        parameterIndex.emplace(parameter.NameHash(), static_cast<int>(values.size()));
        values.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    }
    // Tells callers further up the stack that their references into layers and behaviours are
    // about to go.
    ++bindings;
    layers.assign(machines->layers.size(), {});
    behaviours.assign(machines->layers.size(), {});
    keys.assign(machines->layers.size(), {});
    for (size_t l = 0; l < machines->layers.size(); ++l) {
        const AnimatorControllerLayer& layer = machines->layers[l];
        // The base layer has full weight whatever its default says, and SetLayerWeight refuses to
        // change it.
        layers[l].weight = l == 0 ? 1.0f : layer.defaultWeight;
        // Falls back to the first state when no name matches the default, and to -1 for a layer
        // without states, which StepLayer skips.
        int first = layer.states.empty() ? -1 : 0;
        for (size_t s = 0; s < layer.states.size(); ++s) {
            if (layer.states[s].name == layer.defaultState) {
                first = static_cast<int>(s);
            }
        }
        layers[l].current.state = first;
        for (const AnimatorState& state : layer.states) {
            // Resolved once here, so that SpeedOf need not look up a name. A parameter that is
            // missing or not a float counts as none, -1, which means a multiplier of 1.
            const auto speedParameter = parameterIndex.find(StringToHash(state.speedParameter));
            const bool usable = !state.speedParameter.empty() && speedParameter != parameterIndex.end() &&
                                machines->parameters[static_cast<size_t>(speedParameter->second)].type ==
                                    AnimatorControllerParameterType::Float;
            // The full path joins layer and state with a dot: state "Run" in layer "Base" can be
            // found by the hash of "Run" or of "Base.Run".
            keys[l].push_back({StringToHash(state.name), StringToHash(layer.name + "." + state.name),
                               StringToHash(state.tag), usable ? speedParameter->second : -1});
        }
        // The animator calls its own copies, so that what a behaviour remembers is not kept in the
        // controller's originals.
        auto& copies = behaviours[l];
        copies.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s) {
            for (const auto& original : layer.states[s].behaviours) {
                std::shared_ptr<StateMachineBehaviour> copy;
                StoredValue<std::shared_ptr<StateMachineBehaviour>>::Copy(copy, original);
                if (copy) {
                    copies[s].push_back(std::move(copy));
                }
            }
        }
    }
}

// Leaves no layers and no machines, so Update does nothing until the next Bind. The resolved bones
// stay, since they depend on the object's hierarchy and not on the controller.
void Animator::Unbind() {
    ++bindings;
    machines = nullptr;
    keys.clear();
    values.clear();
    parameterIndex.clear();
    layers.clear();
    behaviours.clear();
}

// Forgets the resolved bones but not the machines, so the states play on. Needed when the
// hierarchy changes, because SlotsOf also remembers paths that it did not find; the next pose
// looks them up again.
void Animator::Rebind() {
    bones.clear();
    slotOfPath.clear();
    clipSlots.clear();
}

// Gives the index into values, or -1 after a warning for an unknown id or a wrong type; without
// machines it returns -1 in silence. The type matters because a value has separate members for
// number, integer and flag, and only one of them is meant.
int Animator::ParameterOf(int id, AnimatorControllerParameterType type, bool triggerToo) const {
    if (!machines) {
        return -1;
    }
    const auto found = parameterIndex.find(id);
    if (found == parameterIndex.end()) {
        Log::Warning("[Animator] Parameter {} does not exist.", id);
        return -1;
    }
    const AnimatorControllerParameterType actual = machines->parameters[static_cast<size_t>(found->second)].type;
    if (actual != type && !(triggerToo && actual == AnimatorControllerParameterType::Trigger)) {
        Log::Warning("[Animator] Parameter \"{}\" is a {}, not a {}.",
                     machines->parameters[static_cast<size_t>(found->second)].name, TypeName(actual), TypeName(type));
        return -1;
    }
    return found->second;
}

float Animator::GetFloat(int id) const {
    const int at = ParameterOf(id, AnimatorControllerParameterType::Float);
    return at < 0 ? 0.0f : values[static_cast<size_t>(at)].number;
}

void Animator::SetFloat(int id, float value) {
    if (const int at = ParameterOf(id, AnimatorControllerParameterType::Float); at >= 0) {
        values[static_cast<size_t>(at)].number = value;
    }
}

int Animator::GetInteger(int id) const {
    const int at = ParameterOf(id, AnimatorControllerParameterType::Int);
    return at < 0 ? 0 : values[static_cast<size_t>(at)].integer;
}

void Animator::SetInteger(int id, int value) {
    if (const int at = ParameterOf(id, AnimatorControllerParameterType::Int); at >= 0) {
        values[static_cast<size_t>(at)].integer = value;
    }
}

bool Animator::GetBool(int id) const {
    // A trigger can be read as a bool, while SetBool does not pass this argument and so refuses
    // one.
    const int at = ParameterOf(id, AnimatorControllerParameterType::Bool, true);
    return at >= 0 && values[static_cast<size_t>(at)].flag;
}

void Animator::SetBool(int id, bool value) {
    if (const int at = ParameterOf(id, AnimatorControllerParameterType::Bool); at >= 0) {
        values[static_cast<size_t>(at)].flag = value;
    }
}

// The flag stays up over as many steps as it takes, until a taken transition lowers it through
// ConsumeTriggers or ResetTrigger does. Setting it twice before that counts once.
void Animator::SetTrigger(int id) {
    if (const int at = ParameterOf(id, AnimatorControllerParameterType::Trigger); at >= 0) {
        values[static_cast<size_t>(at)].flag = true;
    }
}

void Animator::ResetTrigger(int id) {
    if (const int at = ParameterOf(id, AnimatorControllerParameterType::Trigger); at >= 0) {
        values[static_cast<size_t>(at)].flag = false;
    }
}

int Animator::ParameterCount() const {
    return machines ? static_cast<int>(machines->parameters.size()) : 0;
}

// Returns copies of the definitions, with their default values and not the current ones.
std::vector<AnimatorControllerParameter> Animator::Parameters() const {
    return machines ? machines->parameters : std::vector<AnimatorControllerParameter>();
}

int Animator::LayerCount() const {
    return static_cast<int>(layers.size());
}

std::string Animator::GetLayerName(int layer) const {
    return machines && layer >= 0 && layer < LayerCount() ? machines->layers[static_cast<size_t>(layer)].name : "";
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < LayerCount(); ++i) {
        if (machines->layers[static_cast<size_t>(i)].name == name) {
            return i;
        }
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers[static_cast<size_t>(layer)].weight : 0.0f;
}

// Ignores layer 0 and non-finite weights; a weight of 1.5 is stored as 1.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < LayerCount() && std::isfinite(weight)) {
        layers[static_cast<size_t>(layer)].weight = Clamp01(weight);
    }
}

// Checks nothing: it needs bound machines and indices within range, so a state of -1 has to be
// sorted out by the caller.
const AnimatorState& Animator::StateOf(int layer, int state) const {
    return machines->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

int Animator::StateIndex(int layer, int hash) const {
    const std::vector<StateKeys>& states = keys[static_cast<size_t>(layer)];
    for (size_t s = 0; s < states.size(); ++s) {
        if (states[s].shortName == hash || states[s].fullPath == hash) {
            return static_cast<int>(s);
        }
    }
    return -1;
}

Ref<AnimationClip> Animator::ClipOf(int layer, int state) const {
    return controller ? controller->ClipFor(StateOf(layer, state).motion) : Ref<AnimationClip>();
}

// Never 0, because Advance and FireEvents divide by it: a missing clip, or one of a single frame
// whose own length is 0, counts as 1 second.
float Animator::LengthOf(int layer, int state) const {
    const Ref<AnimationClip> clip = ClipOf(layer, state);
    const float length = clip ? clip->Length() : kEmptyLength;
    return length > 0.0f ? length : kEmptyLength;
}

// Reads the parameter's present value, so the pace can change while a state plays: a speed of 2
// with a parameter of 0.5 gives 1.
float Animator::SpeedOf(int layer, int state) const {
    const int parameter = keys[static_cast<size_t>(layer)][static_cast<size_t>(state)].speedParameter;
    const float multiplier = parameter < 0 ? 1.0f : values[static_cast<size_t>(parameter)].number;
    return StateOf(layer, state).speed * multiplier;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Playing& playing) const {
    AnimatorStateInfo info;
    if (!machines || playing.state < 0) {
        return info;
    }
    const AnimatorState& state = StateOf(layer, playing.state);
    const StateKeys& names = keys[static_cast<size_t>(layer)][static_cast<size_t>(playing.state)];
    info.shortNameHash = names.shortName;
    info.fullPathHash = names.fullPath;
    info.tagHash = names.tag;
    info.normalizedTime = playing.time;
    info.speed = state.speed;
    info.speedMultiplier = state.speed != 0.0f ? SpeedOf(layer, playing.state) / state.speed : 1.0f;
    const float speedNow = std::abs(SpeedOf(layer, playing.state));
    // The seconds one pass takes at the present speed: a 2 second clip at speed 0.5 reports 4, and
    // a halted state infinity. The animator's own speed is not counted in.
    info.length = speedNow > 0.0f ? LengthOf(layer, playing.state) / speedNow : kInfinity;
    const Ref<AnimationClip> clip = ClipOf(layer, playing.state);
    info.loop = clip && clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < LayerCount() ? InfoOf(layer, layers[static_cast<size_t>(layer)].current)
                                              : AnimatorStateInfo();
}

// The fading flag has to be asked, because next keeps its old contents after a fade has finished.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !layers[static_cast<size_t>(layer)].fading) {
        return {};
    }
    return InfoOf(layer, layers[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[static_cast<size_t>(layer)].fading;
}

// Records the switch for the layer's next step, so a later request before then replaces this one.
// A negative layer means the first layer that has the state, not all of them. The fade of -1 marks
// an immediate switch for TakeRequest.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    for (int l = 0; l < LayerCount(); ++l) {
        if (layer >= 0 && l != layer) {
            continue;
        }
        if (const int state = StateIndex(l, stateHash); state >= 0) {
            layers[static_cast<size_t>(l)].request = Request{state, normalizedTime, -1.0f, true};
            return;
        }
    }
    Log::Warning("[Animator] Animator.Play: State could not be found");
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedOffset) {
    for (int l = 0; l < LayerCount(); ++l) {
        if (layer >= 0 && l != layer) {
            continue;
        }
        if (const int state = StateIndex(l, stateHash); state >= 0) {
            // The duration stays a fraction here and is measured against the current state when
            // the request is taken. Negative values are raised to 0, as TakeRequest would read
            // them as an immediate switch.
            layers[static_cast<size_t>(l)].request =
                Request{state, normalizedOffset, std::max(normalizedDuration, 0.0f), false};
            return;
        }
    }
    Log::Warning("[Animator] Animator.CrossFade: State could not be found");
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float normalizedOffset) {
    for (int l = 0; l < LayerCount(); ++l) {
        if (layer >= 0 && l != layer) {
            continue;
        }
        if (const int state = StateIndex(l, stateHash); state >= 0) {
            layers[static_cast<size_t>(l)].request = Request{state, normalizedOffset, std::max(seconds, 0.0f), true};
            return;
        }
    }
    Log::Warning("[Animator] Animator.CrossFadeInFixedTime: State could not be found");
}

void Animator::Update(float deltaTime) {
    // The controller goes with its bundle, which a restart unloads before it destroys the scene: what is played
    // then is nothing, and the pose stays.
    if (machines && (!controller || controller->Machines() != machines)) {
        machines = nullptr;
    }
    if (!machines || !std::isfinite(deltaTime)) {
        return;
    }
    const float seconds = deltaTime * speed;
    // Time, requests and events stand still until the object is seen again, whereas
    // CullUpdateTransforms below skips only the writing of the pose.
    if (cullingMode == AnimatorCullingMode::CullCompletely && !visible) {
        return;
    }
    // Behaviours may change the animator, even its controller: each layer is looked up again.
    const Ref<Animator> self(this);
    for (int l = 0; self && machines && l < LayerCount(); ++l) {
        StepLayer(l, seconds);
    }
    if (!self || !machines || (cullingMode == AnimatorCullingMode::CullUpdateTransforms && !visible)) {
        return;
    }
    PoseAndWrite();
}

// Calls the behaviours of one state in order until one of them rebinds. The comparison comes
// before list is touched again, because a rebind destroys the vector that it refers to.
template <class Call>
void Animator::EachBehaviour(int layer, int state, Call&& call) {
    const uint32_t bound = bindings;
    const auto& list = behaviours[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    for (size_t i = 0; i < list.size(); ++i) {
        // Held, so that a behaviour may drop the machines, and with them itself, while it runs.
        const std::shared_ptr<StateMachineBehaviour> behaviour = list[i];
        call(*behaviour);
        if (bindings != bound) {
            return;
        }
    }
}

// The info is taken before the first call, so the behaviours of a state are told the same moment
// even if one of them changes the animator.
void Animator::Enter(int layer, const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(layer, playing);
    EachBehaviour(layer, playing.state, [&](StateMachineBehaviour& b) { b.OnStateEnter(*this, info, layer); });
}

void Animator::Exit(int layer, const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(layer, playing);
    EachBehaviour(layer, playing.state, [&](StateMachineBehaviour& b) { b.OnStateExit(*this, info, layer); });
}

// Carries out a Play or cross fade; the layer must have a request. It is emptied before behaviours
// run, so a request made in a callback is kept for the next step.
void Animator::TakeRequest(int layer) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    const Request request = *std::exchange(run.request, std::nullopt);
    const uint32_t bound = bindings;
    if (request.fade < 0.0f) {
        // A switch leaves any fade, and enters the state anew even when it plays already.
        const Playing old = run.current;
        const bool wasFading = std::exchange(run.fading, false);
        // Play without a time keeps the position of the state already running; for a different
        // state minus infinity becomes 0, its start.
        const bool keepTime = !std::isfinite(request.time) && request.state == old.state;
        const float time = keepTime ? old.time : std::max(request.time, 0.0f);
        run.current = {request.state, time, time, true};
        const bool wasEntered = std::exchange(run.entered, true);
        // The layer already holds the new state when behaviours hear of it. They are told from
        // copies, since a callback may replace layers and leave run dangling.
        const Playing fresh = run.current;
        const Playing left = run.next;
        // The states that leave come first, the fade's target and then the old state, and the new
        // state is entered last. A rebind in between ends the sequence.
        if (wasFading) {
            Exit(layer, left);
        }
        if (bindings == bound && old.state >= 0 && wasEntered) {
            Exit(layer, old);
        }
        if (bindings == bound) {
            Enter(layer, fresh);
        }
        return;
    }
    // A fade in progress is cut short: its target becomes the current state, and the new fade
    // starts from there.
    if (run.fading) {
        FinishFade(layer);
        if (bindings != bound) {
            return;
        }
    }
    // A normalized duration is a share of the current state's length: 0.25 in a 2 second state is
    // 0.5 seconds.
    const float seconds =
        request.fixed ? request.fade : request.fade * LengthOf(layer, layers[static_cast<size_t>(layer)].current.state);
    BeginFade(layer, request.state, request.time, seconds);
}

void Animator::Advance(int layer, Playing& playing, float seconds) {
    playing.before = playing.time;
    playing.time += seconds * SpeedOf(layer, playing.state) / LengthOf(layer, playing.state);
}

// An exit time has to be crossed in this very step, and the conditions have to hold together.
// Nothing is changed here, so triggers stay up when the transition fails.
bool Animator::Passes(const AnimatorStateTransition& transition, int layer) const {
    const LayerRun& run = layers[static_cast<size_t>(layer)];
    if (transition.hasExitTime) {
        const Playing& now = run.current;
        const float exit = transition.exitTime;
        // Below 1 the exit time comes round in each pass: with 0.9, a step from 1.85 to 1.95 moves
        // the floor from 0 to 1. From 1 upwards it is a single point, such as 2.5, which forward
        // play crosses once.
        const bool crossed = exit < 1.0f
                                 ? std::floor(now.before - exit) < std::floor(now.time - exit) && now.time >= exit
                                 : now.before < exit && now.time >= exit;
        if (!crossed) {
            return false;
        }
    } else if (transition.conditions.empty()) {
        // With neither an exit time nor a condition there is nothing to set the transition off.
        return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto found = parameterIndex.find(StringToHash(condition.parameter));
        if (found == parameterIndex.end()) {
            return false;
        }
        const Value& value = values[static_cast<size_t>(found->second)];
        const AnimatorControllerParameterType type = machines->parameters[static_cast<size_t>(found->second)].type;
        // Thresholds are floats, so an integer parameter is converted before it is compared.
        const float number =
            type == AnimatorControllerParameterType::Int ? static_cast<float>(value.integer) : value.number;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == condition.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != condition.threshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Called only for a transition that is taken, so a trigger named by a failing one stays up for
// later steps.
void Animator::ConsumeTriggers(const AnimatorStateTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto found = parameterIndex.find(StringToHash(condition.parameter));
        if (found != parameterIndex.end() &&
            machines->parameters[static_cast<size_t>(found->second)].type == AnimatorControllerParameterType::Trigger) {
            values[static_cast<size_t>(found->second)].flag = false;
        }
    }
}

// Takes the first transition that passes, so the order of the lists is their priority, with those
// from any state ahead of the current state's own.
void Animator::ChooseTransition(int layer) {
    const AnimatorControllerLayer& entry = machines->layers[static_cast<size_t>(layer)];
    const int current = layers[static_cast<size_t>(layer)].current.state;
    const auto take = [&](const AnimatorStateTransition& transition, bool fromAny) {
        const int destination = StateIndex(layer, StringToHash(transition.destination));
        // An any-state transition is also tried while its target plays; without the self test, one
        // whose condition stays true would start that state again and again.
        if (destination < 0 || (fromAny && destination == current && !transition.canTransitionToSelf) ||
            !Passes(transition, layer)) {
            return false;
        }
        // Done before the fade begins, so that OnStateEnter finds the trigger already down.
        ConsumeTriggers(transition);
        const float seconds =
            transition.hasFixedDuration ? transition.duration : transition.duration * LengthOf(layer, current);
        BeginFade(layer, destination, transition.offset, std::max(seconds, 0.0f));
        return true;
    };
    for (const AnimatorStateTransition& transition : entry.anyStateTransitions) {
        if (take(transition, true)) {
            return;
        }
    }
    for (const AnimatorStateTransition& transition : StateOf(layer, current).transitions) {
        if (take(transition, false)) {
            return;
        }
    }
}

// The fade is set up in full before Enter, so behaviours that ask see the transition in progress.
// The new state is entered here and the old one left when the fade finishes, the reverse of an
// immediate switch.
void Animator::BeginFade(int layer, int state, float offset, float seconds) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    run.next = {state, offset, offset, true};
    run.fading = true;
    run.fadeTime = 0.0f;
    run.fadeLength = seconds;
    const uint32_t bound = bindings;
    Enter(layer, run.next);
    // A fade of no length ends at once and is not left for the next step. After a rebind there is
    // no such fade to finish.
    if (seconds <= 0.0f && bindings == bound) {
        FinishFade(layer);
    }
}

// The target moves over with its time, so its motion runs on without a jump. The old state is
// copied first, as it is overwritten before its behaviours hear of the exit.
void Animator::FinishFade(int layer) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    const Playing old = run.current;
    run.current = run.next;
    run.fading = false;
    Exit(layer, old);
}

// Keeps a fixed order: first entry, request, time, fade or transition, events, then OnStateUpdate.
// Requests come before time moves on, so a state started by Play already advances in the same
// step.
void Animator::StepLayer(int layer, float seconds) {
    // A behaviour or listener may bind other machines; this step then ends.
    const uint32_t bound = bindings;
    LayerRun* run = &layers[static_cast<size_t>(layer)];
    if (run->current.state < 0) {
        return;
    }
    // The first state is entered in the first step and not in Bind. The flag is set before the
    // call, so a nested Update does not enter the state twice.
    if (!run->entered) {
        run->entered = true;
        Enter(layer, run->current);
        if (bindings != bound) {
            return;
        }
        run = &layers[static_cast<size_t>(layer)];
    }
    if (run->request) {
        TakeRequest(layer);
        if (bindings != bound) {
            return;
        }
        run = &layers[static_cast<size_t>(layer)];
    }
    Advance(layer, run->current, seconds);
    // While a fade runs no transition is considered, so a request can cut it short but another
    // transition cannot. With a length of 0.25, steps of 0.1 bring it to 0.3 and end it in the
    // third.
    if (run->fading) {
        Advance(layer, run->next, seconds);
        run->fadeTime += seconds;
        if (run->fadeTime >= run->fadeLength) {
            FinishFade(layer);
        }
    } else {
        ChooseTransition(layer);
    }
    if (bindings != bound) {
        return;
    }
    run = &layers[static_cast<size_t>(layer)];
    // Copies, because FireEvents goes on reading its state after listeners have run, and they may
    // replace layers.
    const Playing current = run->current;
    const bool fading = run->fading;
    const Playing next = run->next;
    FireEvents(layer, current);
    if (fading && bindings == bound) {
        FireEvents(layer, next);
    }
    const std::array<Playing, 2> playing{current, next};
    for (size_t i = 0; i < (fading ? 2u : 1u) && bindings == bound; ++i) {
        if (behaviours[static_cast<size_t>(layer)][static_cast<size_t>(playing[i].state)].empty()) {
            continue;
        }
        const AnimatorStateInfo info = InfoOf(layer, playing[i]);
        EachBehaviour(layer, playing[i].state, [&](StateMachineBehaviour& b) { b.OnStateUpdate(*this, info, layer); });
    }
    if (bindings == bound) {
        LayerRun& after = layers[static_cast<size_t>(layer)];
        after.current.fresh = false;
        after.next.fresh = false;
    }
}

void Animator::FireEvents(int layer, const Playing& playing) {
    const Ref<AnimationClip> clip = ClipOf(layer, playing.state);
    if (!clip || clip->events.empty()) {
        return;
    }
    const float length = LengthOf(layer, playing.state);
    const bool loop = clip->loop;
    // Ordered, so that a state playing backwards covers its span as well.
    const float from = std::min(playing.before, playing.time);
    const float to = std::max(playing.before, playing.time);
    const AnimatorStateInfo info = InfoOf(layer, playing);
    for (size_t i = 0; i < clip->events.size(); ++i) {
        // A listener may change the clip: each event is taken whole before anyone hears it.
        const AnimationEvent event = clip->events[i];
        // A share of one pass: 0.5 s in a 2 s clip is 0.25. An event timed past the end is pulled
        // back to 1.
        const float at = std::clamp(event.time / length, 0.0f, 1.0f);
        // Once for every pass over its point: in each loop, or in the one pass of a clip that does not loop.
        const float firstPass = loop ? std::ceil(from - at) : 0.0f;
        // For a looping event at 0.25 and a step from 1.9 to 2.3, the first pass is ceil(1.65) =
        // 2, so the point is 2.25. Passes before 0 are left out.
        for (float pass = std::max(firstPass, 0.0f); pass + at <= to && (loop || pass == 0.0f); pass += 1.0f) {
            const float point = pass + at;
            const bool inside = playing.fresh ? point >= from : point > from;
            if (inside && (point < to || (!loop && point == to && to > from))) {
                GetGameObject().Notify<AnimationEventListener>(
                    [&](AnimationEventListener& listener) { listener.OnAnimationEvent(event, info); });
            }
        }
    }
}

// Gives each bone of the clip its index in bones, or -1 if there is no such transform. Clips share
// a slot for the same path, which is what lets their poses be mixed. Both answers and misses are
// kept until Rebind.
const std::vector<int>& Animator::SlotsOf(const AnimationClip& clip) {
    const auto found = clipSlots.find(clip.InstanceId());
    if (found != clipSlots.end()) {
        return found->second;
    }
    std::vector<int> slots;
    for (const ClipBone& bone : clip.bones) {
        const auto known = slotOfPath.find(bone.path);
        if (known != slotOfPath.end()) {
            slots.push_back(known->second);
            continue;
        }
        const Ref<Transform> target =
            bone.path.empty() ? Ref<Transform>(GetTransform()) : GetTransform().Find(bone.path);
        const int slot = target ? static_cast<int>(bones.size()) : -1;
        if (target) {
            bones.push_back(target);
        }
        slotOfPath.emplace(bone.path, slot);
        slots.push_back(slot);
    }
    return clipSlots.emplace(clip.InstanceId(), std::move(slots)).first->second;
}

void Animator::SampleInto(int layer, const Playing& playing, std::vector<Pose>& into) {
    const Ref<AnimationClip> clip = ClipOf(layer, playing.state);
    if (!clip) {
        return;
    }
    // Has to run before the resize, because it may add to bones.
    const std::vector<int>& slots = SlotsOf(*clip);
    into.resize(bones.size());
    const float length = clip->Length();
    // A looping clip keeps the fraction of the pass, 2.25 giving 0.25 and -0.25 giving 0.75; other
    // clips hold their first or last frame.
    const float pass = clip->loop ? playing.time - std::floor(playing.time) : Clamp01(playing.time);
    const float time = pass * length;
    for (size_t i = 0; i < clip->bones.size(); ++i) {
        const int slot = slots[i];
        if (slot < 0) {
            continue;
        }
        const ClipBone& bone = clip->bones[i];
        Pose& pose = into[static_cast<size_t>(slot)];
        clip->Sample(bone, time, pose.position, pose.rotation, pose.scale);
        pose.parts |=
            static_cast<uint8_t>((bone.positions.empty() ? 0 : kPosition) | (bone.rotations.empty() ? 0 : kRotation) |
                                 (bone.scales.empty() ? 0 : kScale));
    }
}

// Mixes in three buffers kept between frames: layerPoses and fadePoses for one layer, poses for
// the result. Clearing parts is enough to empty them, as blend and the final write go by the bits.
void Animator::PoseAndWrite() {
    const auto blend = [](Pose& into, const Pose& from, float weight) {
        const auto part = [&](uint8_t bit, auto& target, const auto& value, auto mix) {
            if (!(from.parts & bit)) {
                return;
            }
            // A value with nothing beneath it is taken whole whatever the weight; otherwise 0 and
            // 10 at weight 0.25 give 2.5. So a bone that only the fade's target moves takes its
            // pose at once.
            target = (into.parts & bit) && weight < 1.0f ? mix(target, value, weight) : value;
            into.parts |= bit;
        };
        part(kPosition, into.position, from.position, [](auto a, auto b, float t) { return LerpUnclamped(a, b, t); });
        part(kRotation, into.rotation, from.rotation, [](auto a, auto b, float t) { return Slerp(a, b, t); });
        part(kScale, into.scale, from.scale, [](auto a, auto b, float t) { return LerpUnclamped(a, b, t); });
    };
    for (Pose& pose : poses) {
        pose.parts = 0;
    }
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerRun& run = layers[static_cast<size_t>(l)];
        const float weight = l == 0 ? 1.0f : run.weight;
        if (weight <= 0.0f || run.current.state < 0) {
            continue;
        }
        for (Pose& pose : layerPoses) {
            pose.parts = 0;
        }
        SampleInto(l, run.current, layerPoses);
        if (run.fading) {
            for (Pose& pose : fadePoses) {
                pose.parts = 0;
            }
            SampleInto(l, run.next, fadePoses);
            // Sampling the target may have added bones, and layerPoses needs a place for them
            // before the two are mixed.
            layerPoses.resize(bones.size());
            // The share of the fade that has passed: 0.1 s into 0.4 s gives 0.25.
            const float t = run.fadeLength > 0.0f ? Clamp01(run.fadeTime / run.fadeLength) : 1.0f;
            for (size_t i = 0; i < fadePoses.size(); ++i) {
                blend(layerPoses[i], fadePoses[i], t);
            }
        }
        poses.resize(bones.size());
        // Later layers go over earlier ones: at weight 1 a layer replaces the parts it has values
        // for and leaves the others.
        for (size_t i = 0; i < layerPoses.size(); ++i) {
            blend(poses[i], layerPoses[i], weight);
        }
    }
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& pose = poses[i];
        // Transforms that the sampled clips gave no value keep what other code has set.
        if (pose.parts == 0 || !bones[i]) {
            continue;
        }
        Transform& bone = *bones[i];
        // Parts without a value are written back as they are. The rotation is normalized, since
        // sampling and mixing may take it off unit length.
        bone.SetLocalPose(pose.parts & kPosition ? pose.position : bone.LocalPosition(),
                          pose.parts & kRotation ? Normalized(pose.rotation) : bone.LocalRotation(),
                          pose.parts & kScale ? pose.scale : bone.LocalScale());
    }
}

}  // namespace Engine

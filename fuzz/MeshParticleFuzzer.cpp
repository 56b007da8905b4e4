// Builds a mesh particle's parameter block from the input's records, then updates it 200 times at frame times that
// the input draws: every position, angle, scale and value handed to the shader must stay finite.
#include <cmath>
#include <cstring>

#include "FuzzRuntime.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/particles/MeshParticleRenderer.h"

namespace {

using namespace SrpEngine::Particle;

/// Reads values off the input, and zeros once it runs out.
class Reader {
public:
    // The reader keeps a pointer to the input and copies nothing, so the input must outlive it.
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool Done() const { return at >= size; }

    uint8_t Byte() { return at < size ? data[at++] : 0; }

    // Lowest byte first: the bytes 00 00 80 3F give 0x3F800000, which Float() turns into 1.0. The
    // cast comes before the shift so that the top byte is not shifted into the sign of an int.
    uint32_t Bits() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<uint32_t>(Byte()) << (8 * i);
        }
        return bits;
    }

    /// A raw float, so that NaN, infinities and huge values come through.
    float Float() {
        const uint32_t bits = Bits();
        float value;
        // Copying the bytes is the defined way to reinterpret them; a pointer cast would break the
        // aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    /// Mostly small numbers either side of zero, now and then any 32-bit number.
    int Int() {
        const uint8_t small = Byte();
        // Bytes 0 to 249 give -125 to 124, and 250 and up read four more bytes. Once the input has
        // run out, the zero byte makes this -125, not 0.
        return small < 250 ? static_cast<int>(small) - 125 : static_cast<int32_t>(Bits());
    }

    /// One of the ids that the block knows, or now and then any id.
    int Id() {
        static constexpr int kIds[] = {1,   101, 102, 103, 104, 105, 106, 107, 108, 109, 201, 202, 203, 204, 205,
                                       206, 207, 301, 305, 306, 307, 308, 309, 310, 401, 402, 403, 404, 501, 502};
        const uint8_t pick = Byte();
        // The 30 ids divide 240 evenly, so each has eight bytes that pick it; byte 37 gives index
        // 7, which is id 107.
        return pick < 240 ? kIds[pick % std::size(kIds)] : Int();
    }

    Engine::Curve Curve() {
        // Up to four keys, or none. Their times are raw floats, so they may be unsorted, equal or
        // NaN.
        std::vector<Engine::Keyframe> keys(Byte() % 5);
        for (Engine::Keyframe& key : keys) {
            key.time = Float();
            key.value = Float();
            key.inTangent = Float();
            key.outTangent = Float();
        }
        return Engine::Curve(std::move(keys));
    }

    Engine::Gradient Gradient() {
        // Up to three colour keys and, below, two alpha keys, read separately, so either list may
        // be empty while the other is not.
        std::vector<Engine::Gradient::ColorKey> colors(Byte() % 4);
        for (auto& key : colors) {
            key.time = Float();
            key.color = Engine::Color(Float(), Float(), Float(), Float());
        }
        std::vector<Engine::Gradient::AlphaKey> alphas(Byte() % 3);
        for (auto& key : alphas) {
            key.time = Float();
            key.alpha = Float();
        }
        Engine::Gradient gradient;
        gradient.SetKeys(std::move(colors), std::move(alphas));
        return gradient;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

void FillBlock(MeshParticleRenderer& particle, Reader& in) {
    particle.enableParticleFunc = in.Byte();
    const uint8_t flags = in.Byte();
    particle.isLoop = flags & 1;
    particle.isLocal = flags & 2;
    particle.enableBillBoard = flags & 4;
    particle.enableFollowScale = flags & 8;
    // Fixed, not drawn from the input: no camera is created here that could make the particle
    // visible, and its updates are what is being tested.
    particle.forceInvisiblesUpdate = true;
    particle.duration = in.Float();
    particle.startTime = in.Float();
    particle.startDelay = in.Float();
    particle.color = {in.Float(), in.Float(), in.Float(), in.Float()};
    // At most 31 records. The loop also stops when the input ends, since the reader would
    // otherwise go on supplying records made of zero bytes.
    for (int record = in.Byte() % 32; record > 0 && !in.Done(); --record) {
        switch (in.Byte() % 6) {
            case 0:
                // Braced lists are evaluated left to right, so here and in the cases below the id
                // is read before its value.
                particle.intValueArray.push_back({in.Id(), in.Int()});
                break;
            case 1:
                particle.floatValueArray.push_back({in.Id(), in.Float()});
                break;
            case 2:
                particle.vector4ValueArray.push_back({in.Id(), {in.Float(), in.Float(), in.Float(), in.Float()}});
                break;
            case 3:
                particle.vertor3IntValueArray.push_back({in.Id(), {in.Int(), in.Int(), in.Int()}});
                break;
            case 4:
                particle.animCurveValueArray.push_back({in.Id(), in.Curve()});
                break;
            default:
                particle.gradientValueArray.push_back({in.Id(), in.Gradient()});
                break;
        }
    }
}

bool Finite(const Engine::Vector3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

void CheckFinite(const MeshParticleRenderer& particle) {
    const Engine::Transform& transform = particle.GetTransform();
    if (!Finite(transform.LocalPosition()) || !Finite(transform.LocalEulerAngles()) ||
        !Finite(transform.LocalScale())) {
        __builtin_trap();
    }
    const Engine::PropertySheet* block = particle.GetMeshRenderer()->PropertyBlock();
    // Without a property block there are no shader values to check, and the transform has been
    // checked already.
    if (!block) {
        return;
    }
    for (const int id : block->Ids()) {
        const Engine::PropertySheet::Value& value = *block->Find(id);
        const float* floats = block->Floats(value);
        // A Float value has one component to check; the other kinds are read as four.
        for (uint32_t i = 0; i < (value.kind == Engine::PropertySheet::Kind::Float ? 1u : 4u); ++i) {
            if (!std::isfinite(floats[i])) {
                __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    Reader in(data, size);
    const auto object = Engine::GameObject::Create("spark");
    object->AddComponent<Engine::MeshFilter>();
    object->AddComponent<Engine::MeshRenderer>();
    // The callback fills the block while AddComponent is still at work, so the particle has its
    // values before the first check. It draws from the same reader as the loop below, so the bytes
    // it leaves become the frame times.
    const auto particle =
        object->AddComponent<MeshParticleRenderer>([&](MeshParticleRenderer& added) { FillBlock(added, in); });
    // Checked before any update too, so that a bad value from the set-up is not blamed on the
    // first frame.
    CheckFinite(*particle);
    for (int update = 0; update < 200; ++update) {
        // A draw of 100 gives 0.05 s and one of 200 gives 8 s. When the input has run out, every
        // draw is 0 and the remaining updates run with no time passing.
        const uint8_t draw = in.Byte();
        // Frames of 0 to 0.1 s, now and then a stall of up to 10 s.
        const float deltaTime = static_cast<float>(draw) / (draw < 200 ? 2000.0f : 25.0f);
        particle->UpdateParticle(deltaTime);
        CheckFinite(*particle);
    }
    return 0;
}

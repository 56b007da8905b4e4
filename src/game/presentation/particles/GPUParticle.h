#pragma once

#include "engine/scene/Component.h"
#include "game/presentation/particles/MeshParticleRenderer.h"

namespace SrpEngine::Particle {

/// The base of particles whose simulation runs in the shader: the life clock and play state of a mesh particle, with
/// its modules, and no per-frame callback of its own. Derived particles drive UpdateTime and fill the hooks.
class GPUParticle : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GPUParticle>& type);

    /// Clocks at 0 and straight to `Playing`; the start delay is not applied here.
    virtual void PlayParticle();
    virtual void PauseParticle();
    /// `Stop`, with the life clock at 0.
    virtual void StopParticle();
    virtual void SetProgress(float progress);
    virtual void DisposeParticle();
    virtual void UpdateTrs();
    virtual void UpdateVertColor();

    /// The life clock of a mesh particle: wraps at `duration` when looping, else stops there; a `Waiting` particle
    /// starts playing once `startDelay` has passed.
    void UpdateTime(float deltaTime);
    /// Through the life from 0 to 1; 1 for a life of no length.
    float GetProgress() const { return duration > 0.0f ? passTime / duration : 1.0f; }
    ParticlePlayState GetPlayState() const { return playState; }

    ParticleType particleType = ParticleType::Mesh;
    ParticlePlayState playState = ParticlePlayState::Stop;
    bool isLocal = false;
    bool isLoop = false;
    float duration = 20.0f;
    float startTime = 0.0f;
    float startDelay = 0.0f;
    float startSpeed = 1.0f;
    float delayPassTime = 0.0f;
    float passTime = 0.0f;
    ColorGradient vertColor;
    Rotation rotationParticles;
    Move moveParticles;
    Scale scaleParticles;
};

}  // namespace SrpEngine::Particle

/*
 * Keeps the play state and two clocks of a particle. PlayParticle zeroes both clocks, and
 * UpdateTime then advances one of them by the caller's delta: the delay clock while waiting, the
 * life clock while playing. Paused and stopped particles ignore the time they are given. The
 * remaining hooks have empty bodies, so calling them on this base changes nothing.
 */
#include "game/presentation/particles/GPUParticle.h"

#include <cmath>

#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Particle {

void GPUParticle::Describe(Engine::TypeBuilder<GPUParticle>& type) {
    type.Named("SrpEngine.Particle.GPUParticle").Base<Engine::Component>();
    type.Stored<&GPUParticle::particleType>("particleType");
    type.Stored<&GPUParticle::playState>("playState");
    type.Stored<&GPUParticle::isLocal>("isLocal");
    type.Stored<&GPUParticle::isLoop>("isLoop");
    type.Stored<&GPUParticle::duration>("duration");
    type.Stored<&GPUParticle::startTime>("startTime");
    type.Stored<&GPUParticle::startDelay>("startDelay");
    type.Stored<&GPUParticle::startSpeed>("startSpeed");
    type.Stored<&GPUParticle::delayPassTime>("delayPassTime");
    type.Stored<&GPUParticle::passTime>("passTime");
}

void GPUParticle::PlayParticle() {
    passTime = 0.0f;
    delayPassTime = 0.0f;
    playState = ParticlePlayState::Playing;
}

void GPUParticle::PauseParticle() {
    playState = ParticlePlayState::Pause;
}

void GPUParticle::StopParticle() {
    playState = ParticlePlayState::Stop;
    passTime = 0.0f;
}

void GPUParticle::SetProgress(float) {}

void GPUParticle::DisposeParticle() {}

void GPUParticle::UpdateTrs() {}

void GPUParticle::UpdateVertColor() {}

// With duration 2, a passTime of 1.9 and a step of 0.3, a looping particle goes on at 0.2, while a
// one-shot is held at 2 and stops. A duration of 0 or less stops even a looping particle, which
// also keeps fmod from dividing by zero.
void GPUParticle::UpdateTime(float deltaTime) {
    if (playState == ParticlePlayState::Playing) {
        passTime += deltaTime;
        if (passTime >= duration) {
            passTime = isLoop && duration > 0.0f ? std::fmod(passTime, duration) : duration;
            if (!isLoop || duration <= 0.0f) {
                playState = ParticlePlayState::Stop;
            }
        }
        return;
    }
    if (playState == ParticlePlayState::Waiting) {
        delayPassTime += deltaTime;
        if (startDelay <= delayPassTime) {
            playState = ParticlePlayState::Playing;
        }
    }
}

}  // namespace SrpEngine::Particle

/*
 * Moves a set of particles on the CPU and emits new ones over a playback clock. Each frame Update
 * passes its time step to Simulate, which first ages, removes and moves the live particles, then
 * emits for the stretch of time covered, and finally checks whether playback is over. Play, Stop
 * and Finish move the state between stopped, playing and stopping, and Finish runs the stop
 * action. Particles are stored in the simulation space, so readers go through WorldPosition to
 * place them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace eng {
namespace {
constexpr float kGravity = 9.81f;

ActiveList<ParticleSystem>& Systems() {
    static ActiveList<ParticleSystem> list;
    return list;
}

uint32_t NextSeed() {
    static uint32_t counter = 0;
    // Spreads consecutive counters over the whole range (a 32-bit finaliser).
    uint32_t x = ++counter * 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    // Zero is replaced because Random01 takes it to mean unseeded, and xorshift could never leave
    // it.
    return x ? x : 1u;
}
} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return Systems().Items(); }

// Seeds itself at the first draw, so a later change of main.randomSeed has no effect on this
// system.
float ParticleSystem::Random01() {
    // xorshift32: a private sequence, so effects never move the game's random source.
    if (_random == 0) _random = main.randomSeed ? main.randomSeed : NextSeed();
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, which keeps the result in [0, 1) and never rounds it up
    // to 1.
    return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
    Systems().Add(this, _activeSlot);
    if (main.playOnAwake) {
        _particles.clear();
        // Play returns at once while the state is Playing, so it is reset first to guarantee a
        // restart from time 0.
        _state = State::Stopped;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Systems().Remove(this, _activeSlot);
    _particles.clear();
    _state = State::Stopped;
}

void ParticleSystem::Update() {
    Simulate(main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Play() {
    if (_state == State::Playing) return;
    _state = State::Playing;
    _time = 0.0f;
    _emitDebt = 0.0f;
    _burstCyclesDone.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _particles.clear();
    // A system already stopped returns here, so its stop action does not run a second time.
    if (_state == State::Stopped) return;
    _state = State::Stopping;
    if (_particles.empty()) Finish();
}

void ParticleSystem::Clear() { _particles.clear(); }

bool ParticleSystem::IsEmitting() const {
    return _state == State::Playing && (main.loop || _time < main.duration);
}

void ParticleSystem::Emit(int count) {
    // Room for a whole burst at once rather than one growth per doubling.
    const size_t room = std::min(_particles.size() + static_cast<size_t>(std::max(count, 0)),
                                 static_cast<size_t>(std::max(main.maxParticles, 0)));
    if (room > _particles.capacity()) _particles.reserve(room);
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed: EmitDuring has already taken it off the
    // debt.
    if (static_cast<int>(_particles.size()) >= std::max(main.maxParticles, 0)) return;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // Rejection sampling keeps the points uniform inside the ball.
                glm::vec3 p;
                do {
                    p = glm::vec3(Random01(), Random01(), Random01()) * 2.0f - 1.0f;
                } while (glm::dot(p, p) > 1.0f);
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) p.z = std::abs(p.z);
                const float length = glm::length(p);
                // A point almost at the centre has no usable direction, so it goes forward instead
                // of dividing by nearly zero.
                direction = length > 1e-6f ? p / length : glm::vec3(0, 0, 1);
                position = p * shape.radius;
                break;
            }
            case ParticleSystemShapeType::Cone: {
                glm::vec2 p;
                do {
                    p = glm::vec2(Random01(), Random01()) * 2.0f - 1.0f;
                } while (glm::dot(p, p) > 1.0f);
                // The offset from the disc's centre also sets the tilt: the centre shoots straight
                // ahead and the rim at the full angle. With 45 degrees the factor is 1, so p = (1,
                // 0) gives (1, 0, 1) before normalizing. The clamp to 89 keeps the tangent finite.
                const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * kDeg2Rad);
                direction = glm::normalize(glm::vec3(p * spread, 1.0f));
                position = glm::vec3(p * shape.radius, 0.0f);
                break;
            }
        }
    }
    Particle particle;
    const float speed = Pick(main.startSpeed);
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        const Transform& t = GetTransform();
        particle.position = t.TransformPoint(position);
        particle.velocity = t.TransformDirection(direction) * speed;
    } else {
        particle.position = position;
        particle.velocity = direction * speed;
    }
    particle.size = Pick(main.startSize);
    // The floor keeps the age / lifetime divisions in CurrentSize and CurrentColor away from zero.
    particle.lifetime = std::max(Pick(main.startLifetime), 1e-4f);
    // One draw blends all four channels, so the colour lies on the line between the two ends.
    particle.color = glm::mix(main.startColor.min, main.startColor.max, Random01());
    _particles.push_back(particle);
}

void ParticleSystem::EmitDuring(float from, float to) {
    // A non-looping system past its end arrives here with `from` beyond `to`, and emits nothing
    // while its last particles live on.
    if (!emission.enabled || to < from) return;
    // Carries fractions of a particle between steps. At 10 per second and steps of 0.016 s the
    // debt grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
    _emitDebt += std::max(emission.rateOverTime, 0.0f) * (to - from);
    const int due = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(due);
    Emit(due);
    // Bursts added during a loop have no counter yet and wait until the counters are next resized.
    for (size_t i = 0; i < emission.bursts.size() && i < _burstCyclesDone.size(); ++i) {
        const Burst& burst = emission.bursts[i];
        int& done = _burstCyclesDone[i];
        // The counter, not `from`, prevents repeats, and one long step catches up on several
        // cycles. With time 0.5, interval 0.2 and 3 cycles, a step ending at 0.8 fires those due
        // at 0.5 and 0.7.
        while (done < burst.cycles && burst.time + done * std::max(burst.repeatInterval, 1e-4f) <= to) {
            Emit(burst.count);
            ++done;
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;

    glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Local velocities are in the object's axes, so gravity is turned into them to keep pulling
    // down in the world when the object is rotated.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = GetTransform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so that one is processed next.
            // Removal is cheap but does not preserve order.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    // Emission follows the movement pass, so new particles start at age 0 and first move in the
    // next step.
    if (_state == State::Playing) {
        float from = _time;
        _time += dt;
        const float duration = std::max(main.duration, 1e-3f);
        for (;;) {
            // Splits a step at the loop's end. With duration 1, a step from 0.9 to 1.2 emits for
            // 0.9 to 1.0, wraps the time to 0.2, then emits for 0 to 0.2 with fresh burst
            // counters.
            EmitDuring(from, std::min(_time, duration));
            if (_time < duration || !main.loop) break;
            _time -= duration;
            from = 0.0f;
            _burstCyclesDone.assign(emission.bursts.size(), 0);
        }
        if (!main.loop && _time >= duration && _particles.empty()) Finish();
    } else if (_state == State::Stopping && _particles.empty()) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    // Set before the action runs, so a receiver's Stop returns early and a receiver's Play is not
    // overwritten.
    _state = State::Stopped;
    GameObject& object = GetGameObject();
    switch (main.stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            object.SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            if (World::HasCurrent()) World::Current().Destroy(object);
            break;
        case ParticleSystemStopAction::Callback: {
            // Receivers may deactivate, despawn or destroy the object as they are called, or
            // stop other systems: each call uses the part of the shared list past what it found.
            static std::vector<Ref<Component>> receivers;
            // Nested calls append after this index and shrink back to their own start, leaving the
            // outer entries intact. Indices are used because growth may move the storage.
            const size_t begin = receivers.size();
            for (size_t i = 0; i < object.ComponentCount(); ++i)
                receivers.emplace_back(&object.GetComponentAt(i));
            const size_t end = receivers.size();
            for (size_t i = begin; i < end; ++i)
                if (Component* c = receivers[i].Get()) c->OnParticleSystemStopped();
            receivers.resize(begin);
            break;
        }
    }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
    return GetTransform().TransformPoint(particle.position);
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // Scales linearly from 1 at birth to sizeAtEnd at death: size 2 with sizeAtEnd 0.5 is 1.5 at
    // half its life.
    return particle.size * (1.0f + (overLifetime.sizeAtEnd - 1.0f) * t);
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return particle.color * glm::mix(glm::vec4(1.0f), overLifetime.colorAtEnd, t);
}

} // namespace eng

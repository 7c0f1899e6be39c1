#pragma once
// A CPU particle system for blood, hits and sparks, simulated on game time in its
// component Update (so a time scale of 0 freezes it) and drawn by the renderer as
// instanced camera-facing discs or small meshes.
//
// Lifecycle:
//   Play()   starts emitting from playback time 0 (nothing if already playing). With
//            main.playOnAwake the system clears and plays each time it is enabled, so a
//            pooled effect replays when its object is re-activated.
//   playing  emits for main.duration seconds (again and again with main.loop); a
//            non-looping system stays playing until its last particle dies.
//   Stop()   stops emitting; the particles already out live on (or are cleared).
//   stopped  reached once nothing is emitted and no particle is left: main.stopAction
//            runs then, exactly once per play — None, Disable (deactivates the object),
//            Destroy (destroys the object), or Callback (OnParticleSystemStopped() on
//            every component of the object). It runs inside Update, or inside Stop() when
//            that leaves no particle.
// Disabling the component or its object clears the particles and stops silently.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
// Local: particles move with the object. World: once emitted they stay where they are.
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType {
    Sphere,     // from inside a sphere, outwards
    Hemisphere, // the half of the sphere in front (+Z)
    Cone,       // from a disc facing +Z, spreading by the cone's angle
};
enum class ParticleSystemRenderMode { Billboard, Mesh };

class ParticleSystem final : public Component {
public:
    // A value picked uniformly between min and max for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        Range() = default;
        Range(float value) : min(value), max(value) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    // A colour picked between two for each particle.
    struct ColorRange {
        glm::vec4 min{1.0f};
        glm::vec4 max{1.0f};
        ColorRange() = default;
        ColorRange(const glm::vec4& value) : min(value), max(value) {}
        ColorRange(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}
    };
    struct Burst {
        float time = 0.0f; // seconds into each loop
        int count = 10;
        int cycles = 1;
        float repeatInterval = 0.01f;
    };
    struct Particle {
        glm::vec3 position{0.0f}; // in the simulation space
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        Range startLifetime{5.0f};
        Range startSpeed{5.0f};
        Range startSize{1.0f};
        ColorRange startColor;
        // Multiplies the world's gravity, 9.81 m/s^2 downwards.
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool playOnAwake = true;
        // Real time instead of game time (effects that must run through a freeze).
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
        // 0 picks a different seed for every system.
        uint32_t randomSeed = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        // Particles per second while emitting.
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        // Half-angle of the cone in degrees.
        float angle = 25.0f;
    };
    // Linear change from birth to death, as multipliers reached at the end of life.
    struct LifetimeModule {
        float sizeAtEnd = 1.0f;
        glm::vec4 colorAtEnd{1.0f};
    };
    struct RendererModule {
        ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
        // Drawn per particle in Mesh mode (scaled by the particle's size).
        std::shared_ptr<Mesh> mesh;
        // Null: Material::DefaultParticle().
        std::shared_ptr<Material> material;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    LifetimeModule overLifetime;
    RendererModule renderer;

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every particle (the system keeps playing if it was).
    void Clear();
    // Emits `count` particles now, whether playing or not (within maxParticles).
    void Emit(int count);
    // Advances the system by `deltaSeconds`: what Update does with the frame's time.
    void Simulate(float deltaSeconds);

    // Playing: started and not yet stopped (possibly no longer emitting).
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsEmitting() const;
    // Particles are left or more will come.
    bool IsAlive() const { return _state != State::Stopped || !_particles.empty(); }
    bool IsStopped() const { return _state == State::Stopped && _particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current loop.
    float PlaybackTime() const { return _time; }
    const std::vector<Particle>& Particles() const { return _particles; }

    // A particle's world position, size and colour as drawn now.
    glm::vec3 WorldPosition(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;
    glm::vec4 CurrentColor(const Particle& particle) const;

    // Every enabled ParticleSystem on an active object (in no particular order).
    static const std::vector<ParticleSystem*>& ActiveSystems();

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class>
    friend class ActiveList;
    enum class State { Stopped, Playing, Stopping };

    void EmitOne();
    void EmitDuring(float from, float to);
    void Finish();
    float Random01();
    float Pick(const Range& range) { return range.min + (range.max - range.min) * Random01(); }

    std::vector<Particle> _particles;
    std::vector<int> _burstCyclesDone;
    State _state = State::Stopped;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    uint32_t _random = 0;
    int _activeSlot = -1;
};

} // namespace eng

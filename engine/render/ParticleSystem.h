#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

enum class ParticleSystemSimulationSpace { Local, World };
// Where particles start and which way they fly: any direction from a sphere, or within the object's x-y plane
// from a circle.
enum class ParticleSystemShapeType { Sphere, Circle };

// A simple emitter that draws its own particles as camera-facing quads. While emitting it makes rateOverTime
// particles per second at the object's position (spread over shapeRadius), each flying out at startSpeed for
// startLifetime seconds, its size and colour running from the start values to the end values over its life.
// One emission cycle lasts `duration` seconds; a looping system starts the next cycle at once, a non-looping one
// stops emitting and stops playing when its last particle is gone. The simulation steps in the frame's Update
// (scaled time, or unscaled with useUnscaledTime), from a fixed random seed so runs repeat exactly.
class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    void Play();
    // Stops emitting; particles in flight live out their lives unless `clear` is set.
    void Stop(bool clear = false);
    void Pause();
    void Clear() { _particles.clear(); }
    // Makes `count` particles now (also when not playing).
    void Emit(int count);

    bool isPlaying() const { return _playing && !_paused; }
    bool isEmitting() const;
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }

    float duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float startLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    float startSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    float startSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    float endSize() const { return _endSize; }
    void SetEndSize(float size) { _endSize = size; }
    const Color& startColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    const Color& endColor() const { return _endColor; }
    void SetEndColor(const Color& color) { _endColor = color; }
    float rateOverTime() const { return _rate; }
    void SetRateOverTime(float perSecond) { _rate = perSecond; }
    int maxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count) { _maxParticles = count; }
    // Multiplies the downward pull of 9.81 units per second squared.
    float gravityModifier() const { return _gravity; }
    void SetGravityModifier(float modifier) { _gravity = modifier; }
    ParticleSystemShapeType shape() const { return _shape; }
    void SetShape(ParticleSystemShapeType shape) { _shape = shape; }
    float shapeRadius() const { return _radius; }
    void SetShapeRadius(float radius) { _radius = radius; }
    ParticleSystemSimulationSpace simulationSpace() const { return _space; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { _space = space; }
    bool useUnscaledTime() const { return _unscaled; }
    void SetUseUnscaledTime(bool unscaled) { _unscaled = unscaled; }
    std::uint32_t randomSeed() const { return _seed; }
    void SetRandomSeed(std::uint32_t seed);

    Bounds bounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDraw& out) override;
    std::shared_ptr<Material> DefaultMaterial() const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Step(float dt);
    void EmitOne();
    Vector3 ToWorld(const Vector3& p) const;

    float _duration = 5.0f;
    bool _loop = true;
    bool _playOnAwake = true;
    float _startLifetime = 5.0f;
    float _startSpeed = 5.0f;
    float _startSize = 1.0f;
    float _endSize = 1.0f;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    float _rate = 10.0f;
    int _maxParticles = 1000;
    float _gravity = 0.0f;
    ParticleSystemShapeType _shape = ParticleSystemShapeType::Sphere;
    float _radius = 0.0f;
    ParticleSystemSimulationSpace _space = ParticleSystemSimulationSpace::Local;
    bool _unscaled = false;
    std::uint32_t _seed = 0;

    bool _playing = false;
    bool _paused = false;
    bool _cycleDone = false;
    float _time = 0.0f;
    float _pending = 0.0f; // particles owed by the emission rate, fractions included
    std::mt19937 _random{0};
    std::vector<Particle> _particles;
    std::shared_ptr<Mesh> _mesh;
};

} // namespace Engine

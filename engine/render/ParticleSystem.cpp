/*
 * Simulates particles on the CPU and rebuilds them as one mesh of quads for the camera that asks.
 * Update passes the frame time to Step, which ages and moves the particles, drops the dead ones
 * and then makes new ones through Emit and EmitOne. Positions stay in the simulation space until
 * ToWorld converts them for bounds and drawing. Play, Stop and Pause steer this through _playing,
 * _paused and _cycleDone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

constexpr float kGravity = 9.81f;

} // namespace

// Restarts the random sequence, so the same calls and settings after it give the same particles.
void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    _seed = seed;
    _random.seed(seed);
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake && !_playing) {
        Play();
    }
}

// A paused system that was playing resumes where it stood, and one still emitting is left alone.
// Otherwise a new cycle starts at time zero, while particles in flight stay.
void ParticleSystem::Play() {
    if (_paused) {
        _paused = false;
        if (_playing) {
            return;
        }
    }
    if (_playing && !_cycleDone) {
        return;
    }
    _playing = true;
    _cycleDone = false;
    _time = 0.0f;
    _pending = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _paused = false;
    _cycleDone = true;
    if (clear) {
        _particles.clear();
    }
}

void ParticleSystem::Pause() {
    _paused = true;
}

bool ParticleSystem::isEmitting() const {
    return _playing && !_paused && !_cycleDone;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
    return _space == ParticleSystemSimulationSpace::Local ? transform()->localToWorldMatrix().MultiplyPoint3x4(p) : p;
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed.
    if (static_cast<int>(_particles.size()) >= _maxParticles) {
        return;
    }
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 direction;
    if (_shape == ParticleSystemShapeType::Circle) {
        float angle = (unit(_random) + 1.0f) * Mathf::PI;
        direction = Vector3(std::cos(angle), std::sin(angle), 0.0f);
    } else {
        // Points outside the unit ball are drawn again so directions do not favour the cube's
        // corners, and points near zero because they have no usable direction.
        do {
            direction = Vector3(unit(_random), unit(_random), unit(_random));
        } while (direction.sqrMagnitude() > 1.0f || direction.sqrMagnitude() < 1e-6f);
        direction = direction.normalized();
    }
    // The square root spreads a circle's particles evenly over its area: a random share of 0.25
    // lands at half the radius.
    float spread = _radius * std::sqrt((unit(_random) + 1.0f) * 0.5f);
    Particle p;
    p.position = direction * spread;
    p.velocity = direction * _startSpeed;
    // World-space particles take the object's pose only here, so moving the object later does not
    // drag them along.
    if (_space == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(p.position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    // Keeps the lifetime above zero, since PrepareDraw divides by it.
    p.lifetime = std::max(_startLifetime, 1e-4f);
    _particles.push_back(p);
}

void ParticleSystem::Update() {
    if (_paused) {
        return;
    }
    Step(_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    Vector3 pull = Vector3(0.0f, -kGravity * _gravity, 0.0f);
    if (_space == ParticleSystemSimulationSpace::Local) {
        // Local velocities need the world's downward pull expressed in the object's axes.
        pull = transform()->InverseTransformDirection(pull);
    }
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission, so their places under the limit are free for new ones.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_playing && !_cycleDone) {
        float left = dt;
        // Splits the frame where a cycle ends. With a looping duration of 5, a time of 4.9 and dt
        // 0.3, it takes steps of 0.1 and 0.2.
        while (left > 0.0f && !_cycleDone) {
            float step = _duration > 0.0f ? std::min(left, _duration - _time) : left;
            _pending += _rate * step;
            // The fraction is carried over: at 10 per second and steps of 0.016 s, 0.16 is owed
            // each time, so the seventh step reaches 1.12, emits one and keeps 0.12.
            int whole = static_cast<int>(_pending);
            _pending -= static_cast<float>(whole);
            Emit(whole);
            _time += step;
            left -= step;
            // A duration of zero or less ends the cycle after this one step, even with looping on.
            if (_duration <= 0.0f || _time >= _duration) {
                if (_loop && _duration > 0.0f) {
                    _time = 0.0f;
                } else {
                    _cycleDone = true;
                }
            }
        }
    }
    if (_playing && _cycleDone && _particles.empty()) {
        _playing = false;
    }
}

Bounds ParticleSystem::bounds() const {
    if (_particles.empty()) {
        return Renderer::bounds();
    }
    // Seeded with a particle, so the box need not reach to the world origin.
    Bounds b(ToWorld(_particles[0].position), Vector3::zero());
    float size = std::max(_startSize, _endSize);
    for (const Particle& p : _particles) {
        b.Encapsulate(ToWorld(p.position));
    }
    b.extents += Vector3(size, size, size) * 0.5f;
    return b;
}

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() const {
    return DefaultMaterials::Sprite();
}

bool ParticleSystem::PrepareDraw(const Camera& camera, RendererDraw& out) {
    if (_particles.empty()) {
        return false;
    }
    Vector3 right = camera.transform()->right();
    Vector3 up = camera.transform()->up();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(_particles.size() * 4);
    for (const Particle& p : _particles) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float half = (_startSize + (_endSize - _startSize) * t) * 0.5f;
        Color color = Color::LerpUnclamped(_startColor, _endColor, t);
        Vector3 c = ToWorld(p.position);
        int base = static_cast<int>(vertices.size());
        // Bottom left, top left, top right, bottom right; the uvs and the clockwise triangles
        // below rely on this order.
        vertices.push_back(c - right * half - up * half);
        vertices.push_back(c - right * half + up * half);
        vertices.push_back(c + right * half + up * half);
        vertices.push_back(c + right * half - up * half);
        colors.insert(colors.end(), 4, color);
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    if (!_mesh) {
        _mesh = Mesh::Create();
        _mesh->SetName("Particles");
    }
    // The one mesh is refilled on every call, so it fits only the camera that asked last. Vertices
    // go first, as a new count drops the other arrays.
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetColors(std::move(colors));
    _mesh->SetUVs(0, uvs);
    _mesh->SetTriangles(std::move(triangles));
    out.mesh = _mesh.get();
    // The vertices are already in world space, so the object's matrix must not be applied again.
    out.objectToWorld = Matrix4x4::identity();
    return true;
}

} // namespace Engine

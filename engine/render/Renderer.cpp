/*
 * Keeps a renderer's materials and property block. _ownsMaterial tells whether the first material
 * belongs to this renderer: the shared setters clear it, while SetMaterial and the first copy made
 * by material() set it.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Replaces only the first material; the others stay.
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
    } else {
        _materials.front() = std::move(material);
    }
    _ownsMaterial = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _ownsMaterial = false;
}

std::shared_ptr<Material> Renderer::material() {
    std::shared_ptr<Material> shared = sharedMaterial();
    if (!shared) {
        shared = DefaultMaterial();
        if (!shared) {
            return nullptr;
        }
    }
    if (!_ownsMaterial) {
        auto copy = Material::Copy(*shared);
        copy->SetName(shared->name() + " (Instance)");
        SetSharedMaterial(copy);
        // Set after SetSharedMaterial, which clears it; in the other order each call would make
        // another copy.
        _ownsMaterial = true;
    }
    return _materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    _ownsMaterial = true;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest) const {
    dest = _block;
}

Bounds Renderer::bounds() const {
    // A box of no size at the object's position, which subclasses fall back on when they have
    // nothing to draw.
    return Bounds(transform()->position(), Vector3::zero());
}

Bounds Renderer::WorldBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 e = local.extents;
    Bounds world;
    world.center = m.MultiplyPoint3x4(local.center);
    // Absolute values keep terms of opposite sign from cancelling, so the box holds all corners:
    // half-sizes (1, 1, 1) turned 45 degrees about z give about (1.41, 1.41, 1).
    world.extents = Vector3(std::abs(m.m00) * e.x + std::abs(m.m01) * e.y + std::abs(m.m02) * e.z,
                            std::abs(m.m10) * e.x + std::abs(m.m11) * e.y + std::abs(m.m12) * e.z,
                            std::abs(m.m20) * e.x + std::abs(m.m21) * e.y + std::abs(m.m22) * e.z);
    return world;
}

} // namespace Engine

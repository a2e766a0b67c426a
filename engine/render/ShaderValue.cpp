/*
 * Builds tagged shader values, reads them back as other kinds and keeps them in a small list keyed
 * by property id. A factory sets the tag and the matching field, and the readers switch on that
 * tag, so a kind with no conversion reads as zero or a default vector. The texture helpers find
 * the concrete class behind an Object by dynamic_cast.
 */
#include "engine/render/ShaderValue.h"

#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"

namespace Engine {

ShaderValue ShaderValue::Float(float v) {
    ShaderValue s;
    s.type = ShaderPropertyType::Float;
    s.floatValue = v;
    return s;
}

ShaderValue ShaderValue::Int(int v) {
    ShaderValue s;
    s.type = ShaderPropertyType::Int;
    s.intValue = v;
    return s;
}

ShaderValue ShaderValue::OfColor(const Color& c) {
    ShaderValue s;
    s.type = ShaderPropertyType::Color;
    s.vector = Vector4(c);
    return s;
}

ShaderValue ShaderValue::Vector(const Vector4& v) {
    ShaderValue s;
    s.type = ShaderPropertyType::Vector;
    s.vector = v;
    return s;
}

ShaderValue ShaderValue::Matrix(const Matrix4x4& m) {
    ShaderValue s;
    s.type = ShaderPropertyType::Matrix;
    s.matrix = m;
    return s;
}

ShaderValue ShaderValue::Texture(std::shared_ptr<Object> t) {
    ShaderValue s;
    s.type = ShaderPropertyType::Texture;
    s.texture = std::move(t);
    return s;
}

float ShaderValue::AsFloat() const {
    switch (type) {
    case ShaderPropertyType::Float:
        return floatValue;
    case ShaderPropertyType::Int:
        return static_cast<float>(intValue);
    case ShaderPropertyType::Color:
    case ShaderPropertyType::Vector:
        return vector.x;
    default:
        return 0.0f;
    }
}

int ShaderValue::AsInt() const {
    switch (type) {
    case ShaderPropertyType::Int:
        return intValue;
    case ShaderPropertyType::Float: {
        double t = std::trunc(static_cast<double>(floatValue));
        // The range is tested before the cast because casting NaN, an infinity or an out-of-range
        // double to int is undefined. A float of -2.7 gives -2, and 3e9 gives 0.
        return std::isfinite(t) && t > -2147483648.0 && t < 2147483648.0 ? static_cast<int>(t) : 0;
    }
    default:
        return 0;
    }
}

Vector4 ShaderValue::AsVector() const {
    switch (type) {
    case ShaderPropertyType::Color:
    case ShaderPropertyType::Vector:
        return vector;
    case ShaderPropertyType::Float:
    case ShaderPropertyType::Int: {
        // AsFloat also covers the Int case, so an Int of 3 becomes (3, 3, 3, 3).
        float f = AsFloat();
        return Vector4(f, f, f, f);
    }
    default:
        return Vector4();
    }
}

void ShaderValueSet::Set(int id, ShaderValue value) {
    for (auto& [key, existing] : _values) {
        if (key == id) {
            // Replacing in place keeps the entry's position and leaves one entry per id.
            existing = std::move(value);
            return;
        }
    }
    _values.emplace_back(id, std::move(value));
}

const ShaderValue* ShaderValueSet::Find(int id) const {
    for (const auto& [key, value] : _values) {
        // The result points into the vector, so a later Set that appends, or a Clear, can leave it
        // dangling.
        if (key == id) {
            return &value;
        }
    }
    return nullptr;
}

bool IsTexture(const Object* object) {
    // A null object casts to null, so it counts as no texture and has size 0 below.
    return dynamic_cast<const Texture2D*>(object) != nullptr || dynamic_cast<const RenderTexture*>(object) != nullptr;
}

int TextureWidth(const Object* texture) {
    if (auto* t = dynamic_cast<const Texture2D*>(texture)) {
        return t->width();
    }
    if (auto* r = dynamic_cast<const RenderTexture*>(texture)) {
        return r->width();
    }
    return 0;
}

int TextureHeight(const Object* texture) {
    if (auto* t = dynamic_cast<const Texture2D*>(texture)) {
        return t->height();
    }
    if (auto* r = dynamic_cast<const RenderTexture*>(texture)) {
        return r->height();
    }
    return 0;
}

} // namespace Engine

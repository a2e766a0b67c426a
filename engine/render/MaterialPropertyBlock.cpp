/*
 * Stores override values by integer property id, with overloads that turn a name into an id
 * through Shader::PropertyToID and forward to the id version. Unlike a material, a block knows no
 * shader, so its getters look only in its own set and fall back to fixed values. A getter's result
 * therefore doesn't show whether a value was set; HasProperty does.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Shader.h"

namespace Engine {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetInt(std::string_view name, int value) {
    SetInt(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetMatrix(std::string_view name, const Matrix4x4& value) {
    SetMatrix(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<Object> texture) {
    // Null passes the check. A wrong object throws before the set is touched, so the earlier value
    // remains.
    if (texture && !IsTexture(texture.get())) {
        throw ArgumentException("MaterialPropertyBlock.SetTexture: not a texture");
    }
    _values.Set(id, ShaderValue::Texture(std::move(texture)));
}

void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Object> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
}

// An unset id gives 0 even if the material drawn with this block holds 5 for it.
float MaterialPropertyBlock::GetFloat(int id) const {
    const ShaderValue* v = _values.Find(id);
    return v != nullptr ? v->AsFloat() : 0.0f;
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}

int MaterialPropertyBlock::GetInt(int id) const {
    const ShaderValue* v = _values.Find(id);
    return v != nullptr ? v->AsInt() : 0;
}

int MaterialPropertyBlock::GetInt(std::string_view name) const {
    return GetInt(Shader::PropertyToID(name));
}

// Colours are read in vector form, as in GetVector, so a value set by either setter can be read by
// both getters.
Color MaterialPropertyBlock::GetColor(int id) const {
    const ShaderValue* v = _values.Find(id);
    return v != nullptr ? Color(v->AsVector()) : Color::clear();
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}

Vector4 MaterialPropertyBlock::GetVector(int id) const {
    const ShaderValue* v = _values.Find(id);
    return v != nullptr ? v->AsVector() : Vector4();
}

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    return GetVector(Shader::PropertyToID(name));
}

Matrix4x4 MaterialPropertyBlock::GetMatrix(int id) const {
    const ShaderValue* v = _values.Find(id);
    // A value of another type reads as identity, the same as an unset one.
    return v != nullptr && v->type == ShaderPropertyType::Matrix ? v->matrix : Matrix4x4::identity();
}

// Null can mean that nothing was set or that null itself was set.
std::shared_ptr<Object> MaterialPropertyBlock::GetTexture(int id) const {
    const ShaderValue* v = _values.Find(id);
    return v != nullptr ? v->texture : nullptr;
}

std::shared_ptr<Object> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}

bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    return HasProperty(Shader::PropertyToID(name));
}

} // namespace Engine

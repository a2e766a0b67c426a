/*
 * Pairs a shader with a set of values keyed by integer property ids. The overloads taking a name
 * turn it into an id with Shader::PropertyToID and forward, so the id versions hold the real work.
 * Typed getters go through Lookup and convert what it finds. The shader is never null, because the
 * constructor and SetShader both refuse that, and the other methods dereference it without a
 * check.
 */
#include "engine/render/Material.h"

#include "engine/core/Exceptions.h"

namespace Engine {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
    // The parameter has already been moved from, so the member is what must be tested.
    if (!_shader) {
        throw ArgumentNullException("Value cannot be null. (Parameter 'shader')");
    }
    SetOwnName(_shader->name());
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
    return std::make_shared<Material>(std::move(shader));
}

std::shared_ptr<Material> Material::Copy(const Material& source) {
    auto copy = std::make_shared<Material>(source._shader);
    // The constructor named the copy after the shader, so the source's name is put back here.
    copy->SetName(source.name());
    // The raw field is copied, not renderQueue(): a source without its own queue gives a copy that
    // also follows its shader.
    copy->_renderQueue = source._renderQueue;
    copy->_values = source._values;
    return copy;
}

// Values the new shader doesn't declare stay in the set, where Lookup and HasProperty still find
// them. The material's name doesn't change either.
void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) {
        throw ArgumentNullException("Value cannot be null. (Parameter 'shader')");
    }
    _shader = std::move(shader);
}

int Material::renderQueue() const {
    // Any negative number means no own queue, while 0 is a real one: with a shader queue of 2000,
    // -1 gives 2000 and 0 gives 0.
    return _renderQueue >= 0 ? _renderQueue : _shader->renderQueue();
}

void Material::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}

void Material::SetInt(std::string_view name, int value) {
    SetInt(Shader::PropertyToID(name), value);
}

void Material::SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
}

void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
    SetMatrix(Shader::PropertyToID(name), value);
}

void Material::SetTexture(int id, std::shared_ptr<Object> texture) {
    // Null is let through. The check comes before the store, so a throw leaves the old value in
    // place.
    if (texture && !IsTexture(texture.get())) {
        throw ArgumentException("Material.SetTexture: not a texture");
    }
    _values.Set(id, ShaderValue::Texture(std::move(texture)));
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Object> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
}

// The result points at stored data and is not a copy: read it before the values or the shader
// change.
const ShaderValue* Material::Lookup(int id) const {
    if (const ShaderValue* own = _values.Find(id)) {
        return own;
    }
    const ShaderProperty* declared = _shader->FindProperty(id);
    return declared != nullptr ? &declared->defaultValue : nullptr;
}

float Material::GetFloat(int id) const {
    const ShaderValue* v = Lookup(id);
    return v != nullptr ? v->AsFloat() : 0.0f;
}

float Material::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}

int Material::GetInt(int id) const {
    const ShaderValue* v = Lookup(id);
    return v != nullptr ? v->AsInt() : 0;
}

int Material::GetInt(std::string_view name) const {
    return GetInt(Shader::PropertyToID(name));
}

Color Material::GetColor(int id) const {
    const ShaderValue* v = Lookup(id);
    return v != nullptr ? Color(v->AsVector()) : Color::clear();
}

Color Material::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}

Vector4 Material::GetVector(int id) const {
    const ShaderValue* v = Lookup(id);
    return v != nullptr ? v->AsVector() : Vector4();
}

Vector4 Material::GetVector(std::string_view name) const {
    return GetVector(Shader::PropertyToID(name));
}

Matrix4x4 Material::GetMatrix(int id) const {
    const ShaderValue* v = Lookup(id);
    // The type is checked because there is no conversion to a matrix: a float or colour under this
    // id reads as identity.
    return v != nullptr && v->type == ShaderPropertyType::Matrix ? v->matrix : Matrix4x4::identity();
}

std::shared_ptr<Object> Material::GetTexture(int id) const {
    const ShaderValue* v = Lookup(id);
    return v != nullptr ? v->texture : nullptr;
}

std::shared_ptr<Object> Material::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}

bool Material::HasProperty(int id) const {
    return _values.Has(id) || _shader->FindProperty(id) != nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return HasProperty(Shader::PropertyToID(name));
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // The whole set is replaced, so values that only this material had are gone. Defaults the
    // other material reads from its shader are not carried over.
    _values = other._values;
}

// The id is looked up on the first call and kept from then on, so PropertyToID must go on giving
// the same id for a name.
int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

} // namespace Engine

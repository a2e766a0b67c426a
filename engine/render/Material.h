#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValue.h"

namespace Engine {

// A shader with property values: what renderers draw with. Materials are assets shared by every renderer that
// uses them; per-object values go through a MaterialPropertyBlock, and a material that must change on its own is
// copied first (Copy, or Renderer::material()).
//
// A property not set on the material reads as the shader's declared default (0, white, zero or no texture when the
// shader does not declare it).
class Material : public Object {
public:
    // Throws ArgumentNullException without a shader.
    explicit Material(std::shared_ptr<Shader> shader);
    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
    // A new material with the same shader, queue, name and values.
    static std::shared_ptr<Material> Copy(const Material& source);

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    // Keeps the values set so far.
    void SetShader(std::shared_ptr<Shader> shader);
    // The material's own queue, or the shader's while it has none (-1).
    int renderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    int passCount() const { return _shader->passCount(); }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& value) { SetColor(ColorId(), value); }
    std::shared_ptr<Object> mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Object> texture) { SetTexture(MainTexId(), std::move(texture)); }

    void SetFloat(int id, float value) { _values.Set(id, ShaderValue::Float(value)); }
    void SetFloat(std::string_view name, float value);
    void SetInt(int id, int value) { _values.Set(id, ShaderValue::Int(value)); }
    void SetInt(std::string_view name, int value);
    void SetColor(int id, const Color& value) { _values.Set(id, ShaderValue::OfColor(value)); }
    void SetColor(std::string_view name, const Color& value);
    void SetVector(int id, const Vector4& value) { _values.Set(id, ShaderValue::Vector(value)); }
    void SetVector(std::string_view name, const Vector4& value);
    void SetMatrix(int id, const Matrix4x4& value) { _values.Set(id, ShaderValue::Matrix(value)); }
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    // A Texture2D or a RenderTexture (or null); anything else throws ArgumentException.
    void SetTexture(int id, std::shared_ptr<Object> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Object> texture);

    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    int GetInt(int id) const;
    int GetInt(std::string_view name) const;
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const;
    Matrix4x4 GetMatrix(int id) const;
    std::shared_ptr<Object> GetTexture(int id) const;
    std::shared_ptr<Object> GetTexture(std::string_view name) const;

    // The shader declares the property, or the material holds a value for it.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const;
    // Takes every value of the other material (its shader and queue stay).
    void CopyPropertiesFromMaterial(const Material& other);

    // The value a draw uses for a property: the material's own, else the shader's default; nullptr when neither.
    const ShaderValue* Lookup(int id) const;
    const ShaderValueSet& values() const { return _values; }

    static int ColorId();
    static int MainTexId();

private:
    std::shared_ptr<Shader> _shader;
    int _renderQueue = -1;
    ShaderValueSet _values;
};

} // namespace Engine

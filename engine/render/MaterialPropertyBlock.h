#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderValue.h"

namespace Engine {

// Values one renderer draws with on top of its shared material ("_Color", "_Clip", "_MainTex", "_FrameIndex"):
// set them here and hand the block to Renderer::SetPropertyBlock, and the material itself never changes, so every
// renderer sharing it keeps its own look. A plain value: the renderer keeps a copy.
class MaterialPropertyBlock {
public:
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
    // A Texture2D or a RenderTexture; anything else throws ArgumentException.
    void SetTexture(int id, std::shared_ptr<Object> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Object> texture);

    // The value set here, or 0 / clear / zero / null when none is.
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

    bool HasProperty(int id) const { return _values.Has(id); }
    bool HasProperty(std::string_view name) const;
    bool isEmpty() const { return _values.empty(); }
    void Clear() { _values.Clear(); }

    const ShaderValueSet& values() const { return _values; }

private:
    ShaderValueSet _values;
};

} // namespace Engine

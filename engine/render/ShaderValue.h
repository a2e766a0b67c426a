#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace Engine {

// The kinds of values a shader property holds.
enum class ShaderPropertyType { Float, Int, Color, Vector, Matrix, Texture };

// One shader property value. A texture is a Texture2D or a RenderTexture, held shared.
struct ShaderValue {
    ShaderPropertyType type = ShaderPropertyType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    Vector4 vector; // colours and vectors
    Matrix4x4 matrix;
    std::shared_ptr<Object> texture;

    static ShaderValue Float(float v);
    static ShaderValue Int(int v);
    static ShaderValue OfColor(const Color& c);
    static ShaderValue Vector(const Vector4& v);
    static ShaderValue Matrix(const Matrix4x4& m);
    static ShaderValue Texture(std::shared_ptr<Object> t);

    // The value read as another kind: ints and floats convert into each other (truncating toward zero), colours
    // and vectors are the same four numbers.
    float AsFloat() const;
    int AsInt() const;
    Vector4 AsVector() const;
};

// Property values by property id (Shader::PropertyToID), in the order first set. Few per set, so a flat list.
class ShaderValueSet {
public:
    void Set(int id, ShaderValue value);
    const ShaderValue* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    void Clear() { _values.clear(); }
    bool empty() const { return _values.empty(); }
    const std::vector<std::pair<int, ShaderValue>>& values() const { return _values; }

private:
    std::vector<std::pair<int, ShaderValue>> _values;
};

// Whether an object can be sampled as a texture (a Texture2D or a RenderTexture), and its size.
bool IsTexture(const Object* object);
int TextureWidth(const Object* texture);
int TextureHeight(const Object* texture);

} // namespace Engine

#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Shader.h"

namespace Engine {

// A set of shaders to warm up together. This engine has one variant per shader, so the set is of shaders.
class ShaderVariantCollection : public Object {
public:
    void Add(std::shared_ptr<Shader> shader);
    bool Contains(const Shader* shader) const;
    int shaderCount() const { return static_cast<int>(_shaders.size()); }
    void Clear();
    bool isWarmedUp() const { return _warmedUp; }
    void WarmUp();

private:
    std::vector<std::shared_ptr<Shader>> _shaders;
    bool _warmedUp = false;
};

} // namespace Engine

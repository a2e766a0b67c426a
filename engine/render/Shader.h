#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ShaderValue.h"

namespace Engine {

// The queues renderers are drawn in; lower first. Queues above 2500 are transparent: drawn after the opaque ones,
// back to front.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int GeometryLast = 2500;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
    static bool IsTransparent(int queue) { return queue > GeometryLast; }
};

enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha
};
enum class CompareFunction { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class CullMode { Off, Front, Back };

// How one pass writes its pixels.
struct RenderState {
    bool blend = false;
    BlendFactor sourceFactor = BlendFactor::One;
    BlendFactor destinationFactor = BlendFactor::Zero;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Off;
};

// One draw of a shader: GLSL for both stages and the render state.
struct ShaderPass {
    std::string name;
    std::string vertex;
    std::string fragment;
    // The line in the file where each stage's text starts (for the compiler's messages).
    int vertexLine = 1;
    int fragmentLine = 1;
    RenderState state;
};

// A property the shader declares, with the value a material has until it sets its own.
struct ShaderProperty {
    std::string name;
    int id = 0;
    ShaderValue defaultValue;
    // For textures: "white", "black", "clear" or "gray", the 1x1 texture sampled while none is set.
    std::string defaultTexture = "white";
};

// A GLSL program with its render state and declared properties, read from a file under content/Shaders; found by
// name: Shader::Find("Orvane/Unlit") reads content/Shaders/Orvane/Unlit.glsl (through Resources, so loaded once).
//
// The file is GLSL split by directive lines that start with '@':
//   @queue Transparent            the render queue: a number or Background, Geometry, AlphaTest, Transparent,
//                                 Overlay, optionally +N or -N ("Transparent+1")
//   @property _Color Color 1 1 1 1   a declared property and its default; types Float, Int, Color, Vector and
//                                 Texture (default white, black, clear or gray)
//   @blend SrcAlpha OneMinusSrcAlpha | @blend off
//   @zwrite on|off   @ztest lequal|less|equal|gequal|greater|notequal|always|never   @cull off|back|front
//   @pass [name]                  starts a pass (a file without one has a single pass)
//   @common  @vertex  @fragment   start GLSL sections: common text goes before both stages (before the first pass:
//                                 of every pass)
// Render state lines before the first pass apply to every pass; inside a pass, to that pass only. The engine puts
// "#version 330 core", the uniforms orv_ObjectToWorld, orv_MatrixV, orv_MatrixP, orv_MatrixVP and orv_Time (t/20,
// t, 2t, 3t), and in the vertex stage the inputs orv_Position (vec3), orv_Color (vec4), orv_UV0..orv_UV3 (vec4),
// orv_Normal (vec3) and orv_Tangent (vec4) before each stage. A sampler X also gets vec4 X_TexelSize
// (1/width, 1/height, width, height) when the shader declares it.
class Shader : public Object {
public:
    // Parses a shader file; throws FormatException naming the shader and the line on a malformed directive.
    static std::shared_ptr<Shader> Parse(const std::string& name, std::string_view text);
    // The shader of that name under content/Shaders, or nullptr when there is none (a file that does not parse is
    // logged as an error).
    static std::shared_ptr<Shader> Find(const std::string& name);

    // The id of a property name, the same for the whole run.
    static int PropertyToID(std::string_view name);
    static const std::string& IDToName(int id);

    int renderQueue() const { return _renderQueue; }
    int passCount() const { return static_cast<int>(_passes.size()); }
    const ShaderPass& pass(int index) const;
    const std::vector<ShaderPass>& passes() const { return _passes; }
    const std::vector<ShaderProperty>& properties() const { return _properties; }
    // The declared property with that id, or nullptr.
    const ShaderProperty* FindProperty(int id) const;
    // Whether the graphics device can draw it (compiled and linked); always true headless.
    bool isSupported() const;

    // Compiles and links the programs now rather than at their first draw.
    void WarmUp() const;
    // Warms up every shader loaded so far.
    static void WarmupAllShaders();

    // Resources' loader for .glsl files.
    static void RegisterAssetType();

    Shader(std::string name, int renderQueue, std::vector<ShaderPass> passes, std::vector<ShaderProperty> properties);

private:
    int _renderQueue;
    std::vector<ShaderPass> _passes;
    std::vector<ShaderProperty> _properties;
};

} // namespace Engine

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/GraphicsDevice.h"

struct SDL_Window;

namespace Engine {

class Texture2D;

// The OpenGL 3.3 core device, over the context current on the calling thread (the desktop host makes it, through
// SDL, and libepoxy finds the functions). Frames are drawn into an offscreen image of the window's drawable size,
// which Present copies to the window before swapping; so the screen can be read back at any time and a screenshot
// is the frame exactly as drawn.
//
// GPU copies of meshes, textures, render textures and programs are made on first use, made again when their
// source changes (a mesh's version, a texture's pixels, a render texture's release), and freed once their object
// is gone. A shader pass that does not compile is logged once and not drawn.
class GLGraphicsDevice : public GraphicsDevice {
public:
    // `window` is where Present shows the frame.
    explicit GLGraphicsDevice(SDL_Window* window);
    ~GLGraphicsDevice() override;
    GLGraphicsDevice(const GLGraphicsDevice&) = delete;
    GLGraphicsDevice& operator=(const GLGraphicsDevice&) = delete;

    // Why the current context cannot serve (not OpenGL 3.3 or later), or "" when it can.
    static std::string ContextProblem();

    bool isNull() const override { return false; }
    Vector2Int screenSize() const override { return _screenSize; }
    void BeginFrame() override;
    void Present() override;
    void SetRenderTarget(RenderTexture* target) override;
    void SetViewport(const RectInt& pixels) override;
    void SetScissor(const std::optional<RectInt>& pixels) override;
    void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) override;
    void Clear(bool color, bool depth, const Color& value) override;
    void Draw(const DrawCall& call) override;
    void ReadPixels(const RectInt& area, std::vector<std::uint8_t>& rgba) override;
    bool CreateRenderTexture(RenderTexture& texture) override;
    void ReleaseRenderTexture(RenderTexture& texture) override;
    bool IsSupported(const Shader& shader) override;
    void WarmUp(const Shader& shader) override;

private:
    struct Uniform;
    struct Program;
    struct MeshBuffers;
    struct Texture;
    struct Target;

    void ResizeScreen(Vector2Int size);
    unsigned ReadBackFbo(Vector2Int size);
    void SweepDeadResources();
    Program* ProgramFor(const Shader& shader, int pass);
    MeshBuffers* BuffersFor(const Mesh& mesh);
    unsigned TextureFor(const Object* texture, const std::string& fallback);
    Target* TargetFor(RenderTexture& texture);
    void ApplyState(const struct RenderState& state);
    void BindUniforms(const Program& program, const DrawCall& call);

    SDL_Window* _window;
    Vector2Int _screenSize;
    unsigned _screenFbo = 0;
    unsigned _screenColor = 0;
    unsigned _screenDepth = 0;
    unsigned _boundFbo = 0;
    Vector2Int _boundSize;
    // The bound target holds half or full floats.
    bool _boundFloat = false;
    // An 8-bit image that float targets are copied into before they are read back.
    unsigned _readFbo = 0;
    unsigned _readColor = 0;
    Vector2Int _readSize;
    Matrix4x4 _view;
    Matrix4x4 _projection;
    std::map<std::string, unsigned> _defaultTextures;
    std::unordered_map<long long, std::unique_ptr<Program>> _programs;
    std::unordered_map<int, std::unique_ptr<MeshBuffers>> _meshes;
    std::unordered_map<int, std::unique_ptr<Texture>> _textures;
    std::unordered_map<int, std::unique_ptr<Target>> _targets;
};

} // namespace Engine

/*
 * Draws meshes with materials through OpenGL 3.3 and caches the GL objects this takes, keyed by
 * instance ID. They are made on first use; those of meshes, textures and render textures are
 * remade when the source changes, and BeginFrame frees the ones whose owner is gone. Drawing goes
 * to an off-screen screen image or a render texture, as _boundFbo records, and Present copies the
 * screen image to the window. Set the target first, then viewport, view and projection, then call
 * Draw. The GL context must be current throughout, destruction included.
 */
#include "engine/render/GLGraphicsDevice.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/resources/Texture2D.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

// Uniform uploads pass the address of m00 and let GL read on from there, so padding or an extra
// member would send wrong values.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "matrices are handed to GL as 16 floats");

// Vertex inputs at fixed locations, declared for every vertex stage.
enum Attribute : GLuint {
    // These numbers must match the layout locations in kVertexPrelude, or an attribute would feed
    // the wrong input.
    kPosition = 0,
    kColor = 1,
    // UV channel c is bound at 2 + c. The prelude's four channels take 2 to 5, so a fifth would
    // run into kNormal at 6.
    kUV0 = 2,
    kNormal = 6,
    kTangent = 7,
};

// Goes into both stages, so shader code can use these names without declaring them. A name changed
// here must change in ProgramFor too, which recognises the builtins by comparing strings.
constexpr const char* kUniforms = "uniform mat4 orv_ObjectToWorld;\n"
                                  "uniform mat4 orv_MatrixV;\n"
                                  "uniform mat4 orv_MatrixP;\n"
                                  "uniform mat4 orv_MatrixVP;\n"
                                  "uniform vec4 orv_Time;\n";

// GLSL wants the #version line before any other code, so the prelude goes first and a pass's own
// source must not bring one.
constexpr const char* kVertexPrelude = "#version 330 core\n"
                                       "#define ORV_VERTEX 1\n"
                                       "layout(location = 0) in vec3 orv_Position;\n"
                                       "layout(location = 1) in vec4 orv_Color;\n"
                                       "layout(location = 2) in vec4 orv_UV0;\n"
                                       "layout(location = 3) in vec4 orv_UV1;\n"
                                       "layout(location = 4) in vec4 orv_UV2;\n"
                                       "layout(location = 5) in vec4 orv_UV3;\n"
                                       "layout(location = 6) in vec3 orv_Normal;\n"
                                       "layout(location = 7) in vec4 orv_Tangent;\n";

constexpr const char* kFragmentPrelude = "#version 330 core\n"
                                         "#define ORV_FRAGMENT 1\n"
                                         "out vec4 orv_FragColor;\n";

// TexelSize is the one builtin that also needs a property ID, that of the texture it measures;
// None marks an ordinary material property.
enum class Builtin { None, ObjectToWorld, MatrixV, MatrixP, MatrixVP, Time, TexelSize };

GLenum ToGL(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    }
    // A value that matches no case, such as one cast from a bad integer, is treated as One.
    return GL_ONE;
}

GLenum ToGL(CompareFunction f) {
    switch (f) {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    case CompareFunction::Always:
        return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

// Compiles one stage and returns its GL name, which the caller then has to delete. On failure it
// returns 0 with the driver's message in log, and the shader object is already gone.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one byte is allocated, so a reported length of 0 still leaves a terminated,
        // empty message.
        std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, message.data());
        // GL's length counts the terminating zero; going through c_str cuts the text there instead
        // of keeping the zero inside the string.
        log = message.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Changes the texture bound to target on the active unit. The minifying filter must be one without
// mipmaps: textures here have level 0 alone, and with GL's default filter they would be
// incomplete.
void SetSampling(GLenum target, FilterMode filter, TextureWrapMode wrap) {
    GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = wrap == TextureWrapMode::Repeat   ? GL_REPEAT
              : wrap == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, w);
}

// Makes a single-level RGBA texture and leaves it bound on the active unit, replacing whatever was
// bound there. Null pixels reserve storage with undefined contents, which suits render targets.
// The caller owns the returned name.
GLuint MakeTexture(int width, int height, GLenum internalFormat, GLenum type, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With an alignment of 8 left over from elsewhere, a row 3 pixels
    // wide would be read as 16 bytes instead of 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, GL_RGBA, type, pixels);
    SetSampling(GL_TEXTURE_2D, FilterMode::Bilinear, TextureWrapMode::Clamp);
    return id;
}

GLuint MakeDepth(int width, int height, int bits) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    // 16 and 32 give depth alone; any other value gives 24-bit depth packed with 8 bits of
    // stencil.
    GLenum format = bits == 16 ? GL_DEPTH_COMPONENT16 : bits == 32 ? GL_DEPTH_COMPONENT32F : GL_DEPTH24_STENCIL8;
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return id;
}

// Has to agree with the format MakeDepth picks: a 16 or 32 bit buffer has no stencil, and putting
// it on the combined attachment would leave the framebuffer incomplete.
GLenum DepthAttachment(int bits) {
    return bits == 24 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

} // namespace

// One active uniform of a linked program, resolved once in ProgramFor so that BindUniforms needs
// no lookups by name.
struct GLGraphicsDevice::Uniform {
    GLint location = -1;
    GLenum type = 0;
    // For TexelSize this is the ID of the texture, not of the uniform itself.
    int propertyId = 0;
    Builtin builtin = Builtin::None;
    // Stays -1 for anything but a 2D sampler.
    int unit = -1;
    // Names the default texture bound when no value supplies one; a default declared by the shader
    // replaces it.
    std::string fallbackTexture = "white";
};

// One built shader pass. As with the other cached structs, SweepDeadResources tests owner to learn
// when the GL objects can go.
struct GLGraphicsDevice::Program {
    Ref<Object> owner;
    GLuint id = 0;
    // Kept with the entry, so a broken pass is compiled and reported once and not at every draw.
    bool failed = false;
    // Copied from the pass when the program is built; a later change to the pass does not reach
    // this copy.
    RenderState state;
    std::vector<Uniform> uniforms;
};

struct GLGraphicsDevice::MeshBuffers {
    Ref<Object> owner;
    // The mesh version the buffers were filled from; a different one makes BuffersFor fill them
    // again.
    std::uint64_t version = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    // The flags from here on tell Draw which inputs have no array and need a constant value.
    bool hasColor = false;
    bool hasUV[Mesh::kUVChannels] = {};
    bool hasNormal = false;
    bool hasTangent = false;
};

struct GLGraphicsDevice::Texture {
    Ref<Object> owner;
    GLuint id = 0;
    // Compared with the image's current buffer to notice new pixels; it is not read through.
    const void* data = nullptr;
    int width = 0;
    int height = 0;
};

struct GLGraphicsDevice::Target {
    Ref<Object> owner;
    int generation = -1;
    GLuint fbo = 0;
    GLuint color = 0;
    // Zero when the render texture has no depth buffer.
    GLuint depth = 0;
};

// Returns an empty string when the context will do, and otherwise a message saying why not. The
// context has to be current, since it is the one being asked.
std::string GLGraphicsDevice::ContextProblem() {
    if (!epoxy_is_desktop_gl()) {
        return "the context is not desktop OpenGL";
    }
    // The version comes as ten times the major number plus the minor one: 3.3 is 33, and 31 is
    // reported as 3.1.
    int version = epoxy_gl_version();
    if (version < 33) {
        return "OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." +
               std::to_string(version % 10);
    }
    return "";
}

// A null window is accepted: the screen image is then 1 by 1 until ResizeScreen is called, and
// Present does nothing.
GLGraphicsDevice::GLGraphicsDevice(SDL_Window* window) : _window(window) {
    struct DefaultTexture {
        const char* name;
        std::uint8_t rgba[4];
    };
    // The names are what TextureFor is given as a fallback. "white" must stay in the list, as it
    // also stands in for unknown names.
    const DefaultTexture defaults[] = {{"white", {255, 255, 255, 255}},
                                       {"black", {0, 0, 0, 255}},
                                       {"clear", {0, 0, 0, 0}},
                                       {"gray", {128, 128, 128, 255}}};
    for (const DefaultTexture& d : defaults) {
        _defaultTextures[d.name] = MakeTexture(1, 1, GL_RGBA8, GL_UNSIGNED_BYTE, d.rgba);
    }
    int w = 0, h = 0;
    if (_window != nullptr) {
        SDL_GL_GetDrawableSize(_window, &w, &h);
    }
    // At least one pixel each way, since a framebuffer with an empty attachment is incomplete.
    ResizeScreen(Vector2Int(std::max(w, 1), std::max(h, 1)));
    // Clockwise triangles count as front faces. This is set once here, and the culling in
    // ApplyState depends on it.
    glFrontFace(GL_CW);
}

GLGraphicsDevice::~GLGraphicsDevice() {
    for (auto& [key, program] : _programs) {
        if (program->id != 0) {
            glDeleteProgram(program->id);
        }
    }
    for (auto& [key, mesh] : _meshes) {
        glDeleteVertexArrays(1, &mesh->vao);
        glDeleteBuffers(1, &mesh->vbo);
        glDeleteBuffers(1, &mesh->ibo);
    }
    for (auto& [key, texture] : _textures) {
        glDeleteTextures(1, &texture->id);
    }
    for (auto& [key, target] : _targets) {
        glDeleteFramebuffers(1, &target->fbo);
        glDeleteTextures(1, &target->color);
        if (target->depth != 0) {
            glDeleteRenderbuffers(1, &target->depth);
        }
    }
    for (auto& [name, id] : _defaultTextures) {
        glDeleteTextures(1, &id);
    }
    // This pair is made at the first read from a float target, so it may not exist.
    if (_readFbo != 0) {
        glDeleteFramebuffers(1, &_readFbo);
        glDeleteRenderbuffers(1, &_readColor);
    }
    glDeleteFramebuffers(1, &_screenFbo);
    glDeleteTextures(1, &_screenColor);
    glDeleteRenderbuffers(1, &_screenDepth);
}

// Replaces the screen image and loses its old contents. The new image becomes the current target
// with a viewport covering all of it, even when a render texture was bound before, so a caller has
// to set its target again afterwards.
void GLGraphicsDevice::ResizeScreen(Vector2Int size) {
    if (_screenFbo != 0) {
        glDeleteFramebuffers(1, &_screenFbo);
        glDeleteTextures(1, &_screenColor);
        glDeleteRenderbuffers(1, &_screenDepth);
    }
    _screenSize = size;
    _screenColor = MakeTexture(size.x, size.y, GL_RGBA8, GL_UNSIGNED_BYTE, nullptr);
    _screenDepth = MakeDepth(size.x, size.y, 24);
    glGenFramebuffers(1, &_screenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _screenColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _screenDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("GLGraphicsDevice: the screen image cannot be made");
    }
    // These fields must follow the new image, or later draws and reads would bind the framebuffer
    // deleted above.
    _boundFbo = _screenFbo;
    _boundSize = size;
    _boundFloat = false;
    glViewport(0, 0, size.x, size.y);
}

void GLGraphicsDevice::BeginFrame() {
    SweepDeadResources();
    if (_window != nullptr) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(_window, &w, &h);
        // A size of zero keeps the last image instead of asking for an empty one.
        if (w > 0 && h > 0 && (w != _screenSize.x || h != _screenSize.y)) {
            ResizeScreen(Vector2Int(w, h));
        }
    }
}

void GLGraphicsDevice::Present() {
    if (_window == nullptr) {
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // The scissor test clips blits as well, so a rectangle left on would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The sizes can differ when the window has changed since BeginFrame. The image is then
    // stretched: 800 by 600 shown at 1600 by 1200 is doubled each way.
    glBlitFramebuffer(0, 0, _screenSize.x, _screenSize.y, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(_window);
    // Puts both the read and draw bindings back, so that later drawing does not land in the
    // window's own framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, _boundFbo);
}

// Frees the GL objects of entries whose owner no longer resolves. The names are deleted before the
// entry is erased, because the entry is where they are kept.
void GLGraphicsDevice::SweepDeadResources() {
    std::erase_if(_programs, [](auto& entry) {
        if (entry.second->owner) {
            return false;
        }
        if (entry.second->id != 0) {
            glDeleteProgram(entry.second->id);
        }
        return true;
    });
    std::erase_if(_meshes, [](auto& entry) {
        if (entry.second->owner) {
            return false;
        }
        glDeleteVertexArrays(1, &entry.second->vao);
        glDeleteBuffers(1, &entry.second->vbo);
        glDeleteBuffers(1, &entry.second->ibo);
        return true;
    });
    std::erase_if(_textures, [](auto& entry) {
        if (entry.second->owner) {
            return false;
        }
        glDeleteTextures(1, &entry.second->id);
        return true;
    });
    std::erase_if(_targets, [this](auto& entry) {
        if (entry.second->owner) {
            return false;
        }
        // Deleting the bound framebuffer would drop GL back to framebuffer 0 while _boundFbo still
        // held the dead name. Called with null, SetRenderTarget leaves _targets alone, which
        // matters while it is being walked.
        if (_boundFbo == entry.second->fbo) {
            SetRenderTarget(nullptr);
        }
        glDeleteFramebuffers(1, &entry.second->fbo);
        glDeleteTextures(1, &entry.second->color);
        if (entry.second->depth != 0) {
            glDeleteRenderbuffers(1, &entry.second->depth);
        }
        return true;
    });
}

// Returns the framebuffer for a render texture, making it at first use and again whenever the
// texture's generation differs from the one recorded. A remake loses the old contents.
GLGraphicsDevice::Target* GLGraphicsDevice::TargetFor(RenderTexture& texture) {
    auto& slot = _targets[texture.GetInstanceID()];
    if (slot && slot->generation == texture.generation()) {
        return slot.get();
    }
    if (!slot) {
        slot = std::make_unique<Target>();
        slot->owner = Ref<Object>(&texture);
    } else {
        glDeleteFramebuffers(1, &slot->fbo);
        glDeleteTextures(1, &slot->color);
        if (slot->depth != 0) {
            glDeleteRenderbuffers(1, &slot->depth);
        }
        // The remade texture may have no depth; without this reset the deleted name would stay and
        // be deleted a second time later.
        slot->depth = 0;
    }
    slot->generation = texture.generation();
    GLenum internal = GL_RGBA8;
    GLenum type = GL_UNSIGNED_BYTE;
    // The two float formats can hold values outside 0 to 1; anything else is stored as 8 bits a
    // channel.
    if (texture.format() == RenderTextureFormat::ARGBHalf) {
        internal = GL_RGBA16F;
        type = GL_HALF_FLOAT;
    } else if (texture.format() == RenderTextureFormat::ARGBFloat) {
        internal = GL_RGBA32F;
        type = GL_FLOAT;
    }
    slot->color = MakeTexture(texture.width(), texture.height(), internal, type, nullptr);
    glGenFramebuffers(1, &slot->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, slot->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot->color, 0);
    if (texture.depth() > 0) {
        slot->depth = MakeDepth(texture.width(), texture.height(), texture.depth());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, DepthAttachment(texture.depth()), GL_RENDERBUFFER, slot->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("GLGraphicsDevice: the render texture " + texture.name() + " cannot be made");
    }
    // Fresh targets start transparent black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Making the target bound its own framebuffer; this returns to the one the caller was drawing
    // to.
    glBindFramebuffer(GL_FRAMEBUFFER, _boundFbo);
    texture.MarkCreated();
    return slot.get();
}

bool GLGraphicsDevice::CreateRenderTexture(RenderTexture& texture) {
    return TargetFor(texture) != nullptr;
}

// Frees the GL side of a render texture, or does nothing if there is none. Using the texture again
// makes a new, cleared target through TargetFor.
void GLGraphicsDevice::ReleaseRenderTexture(RenderTexture& texture) {
    auto it = _targets.find(texture.GetInstanceID());
    if (it == _targets.end()) {
        return;
    }
    // Releasing the current target moves drawing to the screen image, with its full viewport.
    if (_boundFbo == it->second->fbo) {
        SetRenderTarget(nullptr);
    }
    glDeleteFramebuffers(1, &it->second->fbo);
    glDeleteTextures(1, &it->second->color);
    if (it->second->depth != 0) {
        glDeleteRenderbuffers(1, &it->second->depth);
    }
    _targets.erase(it);
}

// Null selects the screen image. The viewport is reset to the whole target, so SetViewport has to
// come after this call, not before it.
void GLGraphicsDevice::SetRenderTarget(RenderTexture* target) {
    GLuint fbo = _screenFbo;
    Vector2Int size = _screenSize;
    if (target != nullptr) {
        // This may build the target, which ends by binding the previous framebuffer again, so the
        // bind below has to follow it.
        fbo = TargetFor(*target)->fbo;
        size = Vector2Int(target->width(), target->height());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    _boundFbo = fbo;
    _boundSize = size;
    // Tells ReadPixels to convert through an 8-bit image first.
    _boundFloat = target != nullptr && (target->format() == RenderTextureFormat::ARGBHalf ||
                                        target->format() == RenderTextureFormat::ARGBFloat);
    glViewport(0, 0, size.x, size.y);
}

// Measured from the bottom left of the target. It lasts until the next SetRenderTarget or
// ResizeScreen.
void GLGraphicsDevice::SetViewport(const RectInt& pixels) {
    glViewport(pixels.x, pixels.y, pixels.width, pixels.height);
}

void GLGraphicsDevice::SetScissor(const std::optional<RectInt>& pixels) {
    if (pixels) {
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative size and would keep the old rectangle; a size of zero clips
        // everything away.
        glScissor(pixels->x, pixels->y, std::max(0, pixels->width), std::max(0, pixels->height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// The matrices are just stored; BindUniforms reads them at each Draw, so a change affects the
// draws that follow it.
void GLGraphicsDevice::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    _view = view;
    _projection = projection;
}

// Clears the bound framebuffer. The scissor rectangle limits what is cleared, while the viewport
// does not.
void GLGraphicsDevice::Clear(bool color, bool depth, const Color& value) {
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(value.r, value.g, value.b, value.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the depth mask, and a pass with zWrite off leaves it false; without this
        // line the old depth would stay.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        // Stencil goes along with depth, as the screen image packs both in one buffer; a target
        // without stencil ignores that bit.
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits != 0) {
        glClear(bits);
    }
}

// Fills rgba with four bytes a pixel from the current target, bottom row first: an area of 2 by 3
// gives 24 bytes. An area with no width or height gives an empty result and makes no GL calls.
void GLGraphicsDevice::ReadPixels(const RectInt& area, std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<size_t>(std::max(area.width, 0)) * static_cast<size_t>(std::max(area.height, 0)) * 4, 0);
    if (rgba.empty()) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _boundFbo);
    RectInt from = area;
    if (_boundFloat) {
        // Read as bytes, a float target is converted pixel by pixel on the CPU by the driver (a software driver
        // does it on the calling thread); copied into an 8-bit image first, it is converted by the GPU (clamped and
        // rounded to the nearest step as well) and then read as it lies.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ReadBackFbo(Vector2Int(area.width, area.height)));
        // Source and destination have the same size, so each pixel is copied one to one.
        glBlitFramebuffer(area.x, area.y, area.xMax(), area.yMax(), 0, 0, area.width, area.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // Puts back the clipping the caller had set.
        if (scissor == GL_TRUE) {
            glEnable(GL_SCISSOR_TEST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _readFbo);
        // The copy starts at the origin of the read-back image, so the area's own offset no longer
        // applies.
        from = RectInt(0, 0, area.width, area.height);
    }
    // Without packing to single bytes, a larger alignment left in GL could pad the rows and write
    // past the end of rgba.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(from.x, from.y, from.width, from.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, _boundFbo);
}

// Returns a framebuffer with an 8-bit colour buffer of the given size. It is kept between calls
// and gets new storage when the size changes. When it is reused nothing is bound here, so the
// caller binds it itself.
unsigned GLGraphicsDevice::ReadBackFbo(Vector2Int size) {
    if (_readFbo != 0 && _readSize == size) {
        return _readFbo;
    }
    if (_readFbo == 0) {
        glGenFramebuffers(1, &_readFbo);
        glGenRenderbuffers(1, &_readColor);
    }
    _readSize = size;
    glBindRenderbuffer(GL_RENDERBUFFER, _readColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _readFbo);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _readColor);
    return _readFbo;
}

// Finds or builds the program for one pass and returns null if it cannot be built. Building also
// makes the program current, while a cached one is returned without touching GL.
GLGraphicsDevice::Program* GLGraphicsDevice::ProgramFor(const Shader& shader, int passIndex) {
    // The low 8 bits hold the pass and the rest the shader's ID: ID 5 with pass 2 gives 5 * 256 +
    // 2 = 1282. Keys stay distinct as long as a shader has no more than 256 passes.
    long long key = (static_cast<long long>(shader.GetInstanceID()) << 8) | static_cast<long long>(passIndex & 0xff);
    auto& slot = _programs[key];
    if (slot) {
        return slot->failed ? nullptr : slot.get();
    }
    // The entry is stored before compiling, so that a failure is remembered too.
    slot = std::make_unique<Program>();
    slot->owner = Ref<Object>(const_cast<Shader*>(&shader));
    const ShaderPass& pass = shader.pass(passIndex);
    slot->state = pass.state;
    std::string where = "Shader " + shader.name() + " pass " + std::to_string(passIndex);
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, std::string(kVertexPrelude) + kUniforms + pass.vertex, log);
    if (vertex == 0) {
        Debug::LogError(where + ", vertex stage: " + log);
        slot->failed = true;
        return nullptr;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, std::string(kFragmentPrelude) + kUniforms + pass.fragment, log);
    if (fragment == 0) {
        Debug::LogError(where + ", fragment stage: " + log);
        // The vertex stage compiled and is not attached to anything yet, so it has to be deleted
        // here.
        glDeleteShader(vertex);
        slot->failed = true;
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, message.data());
        Debug::LogError(where + ", linking: " + message.c_str());
        glDeleteProgram(program);
        slot->failed = true;
        return nullptr;
    }
    slot->id = program;
    // The sampler units below are written with glUniform1i, which acts on the program in use.
    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char nameBuffer[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(nameBuffer), &length, &size, &type, nameBuffer);
        std::string name(nameBuffer, static_cast<size_t>(length));
        // GL reports an array as "name[0]", while properties go by the bare name, which also gives
        // the location of the first element.
        if (size_t bracket = name.find('['); bracket != std::string::npos) {
            name.resize(bracket);
        }
        Uniform u;
        u.location = glGetUniformLocation(program, name.c_str());
        u.type = type;
        // A uniform inside a uniform block has no location and cannot be set with the glUniform
        // calls.
        if (u.location < 0) {
            continue;
        }
        static constexpr std::string_view kTexelSize = "_TexelSize";
        if (name == "orv_ObjectToWorld") {
            u.builtin = Builtin::ObjectToWorld;
        } else if (name == "orv_MatrixV") {
            u.builtin = Builtin::MatrixV;
        } else if (name == "orv_MatrixP") {
            u.builtin = Builtin::MatrixP;
        } else if (name == "orv_MatrixVP") {
            u.builtin = Builtin::MatrixVP;
        } else if (name == "orv_Time") {
            u.builtin = Builtin::Time;
        } else if (name.size() > kTexelSize.size() &&
                   name.compare(name.size() - kTexelSize.size(), kTexelSize.size(), kTexelSize) == 0) {
            u.builtin = Builtin::TexelSize;
            // "_MainTex_TexelSize" gets the ID of "_MainTex", so that BindUniforms can look up
            // that texture and measure it. The length test above leaves out a uniform named just
            // "_TexelSize".
            u.propertyId = Shader::PropertyToID(name.substr(0, name.size() - kTexelSize.size()));
        } else {
            u.propertyId = Shader::PropertyToID(name);
        }
        if (type == GL_SAMPLER_2D) {
            // Units are given out in the order the samplers are found: 0, 1 and so on. The program
            // remembers them, so BindUniforms has only to bind textures to them.
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
            if (const ShaderProperty* declared = shader.FindProperty(u.propertyId)) {
                u.fallbackTexture = declared->defaultTexture;
            }
        }
        slot->uniforms.push_back(u);
    }
    return slot.get();
}

// Returns the vertex array for a mesh and uploads the data again when the mesh's version has
// changed. The GL names are kept over such a change; just their contents are replaced.
GLGraphicsDevice::MeshBuffers* GLGraphicsDevice::BuffersFor(const Mesh& mesh) {
    auto& slot = _meshes[mesh.GetInstanceID()];
    if (slot && slot->version == mesh.version()) {
        return slot.get();
    }
    if (!slot) {
        slot = std::make_unique<MeshBuffers>();
        slot->owner = Ref<Object>(const_cast<Mesh*>(&mesh));
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
    }
    MeshBuffers& b = *slot;
    b.version = mesh.version();
    const size_t count = mesh.vertices().size();
    // An attribute counts as present when it has exactly one value per vertex. A list of any other
    // length is left out, and Draw supplies a constant.
    b.hasColor = mesh.colors().size() == count;
    for (int c = 0; c < Mesh::kUVChannels; ++c) {
        b.hasUV[c] = mesh.GetUVs(c).size() == count;
    }
    b.hasNormal = mesh.normals().size() == count;
    b.hasTangent = mesh.tangents().size() == count;

    // Interleaved: position, then each present attribute.
    size_t stride = 3;
    // In floats: colours, one UV channel and normals make 3 + 4 + 4 + 3 = 14, or 56 bytes a
    // vertex.
    stride += b.hasColor ? 4 : 0;
    for (bool uv : b.hasUV) {
        stride += uv ? 4 : 0;
    }
    stride += b.hasNormal ? 3 : 0;
    stride += b.hasTangent ? 4 : 0;
    std::vector<float> data(count * stride);
    for (size_t i = 0; i < count; ++i) {
        // The order written here must be the order of the attribute calls below, which count their
        // offsets the same way.
        float* v = data.data() + i * stride;
        const Vector3& p = mesh.vertices()[i];
        *v++ = p.x;
        *v++ = p.y;
        *v++ = p.z;
        if (b.hasColor) {
            const Color& c = mesh.colors()[i];
            *v++ = c.r;
            *v++ = c.g;
            *v++ = c.b;
            *v++ = c.a;
        }
        for (int c = 0; c < Mesh::kUVChannels; ++c) {
            if (b.hasUV[c]) {
                const Vector4& uv = mesh.GetUVs(c)[i];
                *v++ = uv.x;
                *v++ = uv.y;
                *v++ = uv.z;
                *v++ = uv.w;
            }
        }
        if (b.hasNormal) {
            const Vector3& n = mesh.normals()[i];
            *v++ = n.x;
            *v++ = n.y;
            *v++ = n.z;
        }
        if (b.hasTangent) {
            const Vector4& t = mesh.tangents()[i];
            *v++ = t.x;
            *v++ = t.y;
            *v++ = t.z;
            *v++ = t.w;
        }
    }
    // Draw reads the indices as GL_UNSIGNED_INT, so they are converted to that width.
    std::vector<GLuint> indices(mesh.triangles().begin(), mesh.triangles().end());
    b.indexCount = static_cast<GLsizei>(indices.size());

    // The vertex array records the index buffer and the attribute pointers, so it has to be bound
    // before they are set.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei strideBytes = static_cast<GLsizei>(stride * sizeof(float));
    size_t offset = 0;
    // Moves offset on by the size of each present attribute. With colours, UV0 and normals,
    // position starts at float 0, colour at 3, UV0 at 7 and the normal at 11; an absent one takes
    // no room.
    auto attribute = [&](GLuint location, bool present, int components) {
        if (present) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, strideBytes,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(components);
        } else {
            // The vertex array outlives a change of the mesh, so an attribute that has gone must
            // be switched off, or it would read with the old layout.
            glDisableVertexAttribArray(location);
        }
    };
    attribute(kPosition, true, 3);
    attribute(kColor, b.hasColor, 4);
    for (int c = 0; c < Mesh::kUVChannels; ++c) {
        attribute(kUV0 + static_cast<GLuint>(c), b.hasUV[c], 4);
    }
    attribute(kNormal, b.hasNormal, 3);
    attribute(kTangent, b.hasTangent, 4);
    // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    return slot.get();
}

// Returns the GL texture for an object. A render texture gives its colour image, made if need be;
// a Texture2D is uploaded when it is new or changed; null, an empty image or another kind of
// object gives the named default. Some of these paths bind on the active unit, so the caller has
// to select the unit first.
unsigned GLGraphicsDevice::TextureFor(const Object* object, const std::string& fallback) {
    if (auto* render = dynamic_cast<const RenderTexture*>(object)) {
        Target* target = TargetFor(*const_cast<RenderTexture*>(render));
        glBindTexture(GL_TEXTURE_2D, target->color);
        // Set at each use, so a changed filter or wrap mode takes effect without remaking the
        // target.
        SetSampling(GL_TEXTURE_2D, render->filterMode(), render->wrapMode());
        return target->color;
    }
    auto* image = dynamic_cast<const Texture2D*>(object);
    if (image == nullptr || image->width() <= 0 || image->height() <= 0) {
        auto it = _defaultTextures.find(fallback);
        return it != _defaultTextures.end() ? it->second : _defaultTextures["white"];
    }
    auto& slot = _textures[image->GetInstanceID()];
    // A Texture2D's pixels are replaced, never edited in place, so a new buffer means new pixels.
    const void* data = image->pixels().data();
    if (slot && slot->data == data && slot->width == image->width() && slot->height == image->height()) {
        return slot->id;
    }
    if (!slot) {
        slot = std::make_unique<Texture>();
        slot->owner = Ref<Object>(const_cast<Texture2D*>(image));
    } else {
        glDeleteTextures(1, &slot->id);
    }
    // Texture2D keeps the top row first; GL wants the bottom row first, so that v = 0 is the bottom.
    const int w = image->width();
    const int h = image->height();
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<std::uint8_t> flipped(image->pixels().size());
    for (int y = 0; y < h; ++y) {
        // With three rows, row 0 is taken from source row 2, row 1 from row 1 and row 2 from row
        // 0.
        std::memcpy(flipped.data() + row * static_cast<size_t>(y),
                    image->pixels().data() + row * static_cast<size_t>(h - 1 - y), row);
    }
    slot->id = MakeTexture(w, h, GL_RGBA8, GL_UNSIGNED_BYTE, flipped.data());
    slot->data = data;
    slot->width = w;
    slot->height = h;
    return slot->id;
}

// Each setting is written both ways, on and off, so nothing carries over from the pass drawn
// before.
void GLGraphicsDevice::ApplyState(const RenderState& state) {
    if (state.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(ToGL(state.sourceFactor), ToGL(state.destinationFactor));
    } else {
        glDisable(GL_BLEND);
    }
    // GL writes depth only while the depth test is enabled, so it stays on even for a pass that
    // compares with Always.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(ToGL(state.zTest));
    glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
    if (state.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Uploads the value of each uniform of the program, which must be the one in use, and binds its
// textures.
void GLGraphicsDevice::BindUniforms(const Program& program, const DrawCall& call) {
    // The most specific value wins: the renderer's own values, then the property block, then the
    // material. If all three set "_Color", the renderer's is used.
    auto lookup = [&call](int id) -> const ShaderValue* {
        if (call.rendererValues != nullptr) {
            if (const ShaderValue* v = call.rendererValues->Find(id)) {
                return v;
            }
        }
        if (call.block != nullptr) {
            if (const ShaderValue* v = call.block->values().Find(id)) {
                return v;
            }
        }
        return call.material->Lookup(id);
    };
    const float t = Time::time();
    for (const Uniform& u : program.uniforms) {
        // The builtins continue with the next uniform; None breaks out of this switch and goes on
        // to the property types below.
        switch (u.builtin) {
        case Builtin::ObjectToWorld:
            // GL_FALSE means no transposing, so the floats have to lie in memory column by column.
            glUniformMatrix4fv(u.location, 1, GL_FALSE, &call.objectToWorld.m00);
            continue;
        case Builtin::MatrixV:
            glUniformMatrix4fv(u.location, 1, GL_FALSE, &_view.m00);
            continue;
        case Builtin::MatrixP:
            glUniformMatrix4fv(u.location, 1, GL_FALSE, &_projection.m00);
            continue;
        case Builtin::MatrixVP: {
            // The view is applied first and the projection second, as for column vectors.
            Matrix4x4 vp = _projection * _view;
            glUniformMatrix4fv(u.location, 1, GL_FALSE, &vp.m00);
            continue;
        }
        case Builtin::Time:
            // At t = 10 this is (0.5, 10, 20, 30).
            glUniform4f(u.location, t / 20.0f, t, t * 2.0f, t * 3.0f);
            continue;
        case Builtin::TexelSize: {
            const ShaderValue* v = lookup(u.propertyId);
            const Object* texture = v != nullptr ? v->texture.get() : nullptr;
            // Sizes below 1 count as 1, which keeps the division valid. A texture of 256 by 128
            // gives (1/256, 1/128, 256, 128).
            float w = static_cast<float>(std::max(1, TextureWidth(texture)));
            float h = static_cast<float>(std::max(1, TextureHeight(texture)));
            glUniform4f(u.location, 1.0f / w, 1.0f / h, w, h);
            continue;
        }
        case Builtin::None:
            break;
        }
        const ShaderValue* v = lookup(u.propertyId);
        // The type declared in the shader decides how the value is converted. A missing number or
        // vector is sent as zero, so a value from an earlier draw does not linger in the program.
        switch (u.type) {
        case GL_FLOAT:
            glUniform1f(u.location, v != nullptr ? v->AsFloat() : 0.0f);
            break;
        case GL_INT:
        case GL_BOOL:
            glUniform1i(u.location, v != nullptr ? v->AsInt() : 0);
            break;
        case GL_FLOAT_VEC2: {
            Vector4 x = v != nullptr ? v->AsVector() : Vector4();
            glUniform2f(u.location, x.x, x.y);
            break;
        }
        case GL_FLOAT_VEC3: {
            Vector4 x = v != nullptr ? v->AsVector() : Vector4();
            glUniform3f(u.location, x.x, x.y, x.z);
            break;
        }
        case GL_FLOAT_VEC4: {
            Vector4 x = v != nullptr ? v->AsVector() : Vector4();
            glUniform4f(u.location, x.x, x.y, x.z, x.w);
            break;
        }
        case GL_FLOAT_MAT4: {
            // A value that is not a matrix is passed over here and identity sent instead.
            Matrix4x4 m = v != nullptr && v->type == ShaderPropertyType::Matrix ? v->matrix : Matrix4x4::identity();
            glUniformMatrix4fv(u.location, 1, GL_FALSE, &m.m00);
            break;
        }
        case GL_SAMPLER_2D: {
            // The unit must be selected before TextureFor, which may bind a texture while making
            // it and would otherwise displace one bound for an earlier sampler.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            GLuint id = TextureFor(v != nullptr ? v->texture.get() : nullptr, u.fallbackTexture);
            glBindTexture(GL_TEXTURE_2D, id);
            break;
        }
        default:
            break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Draws one mesh with one pass into the current target. It returns quietly when mesh or material
// is null, there are no triangles, the pass is out of range or its program failed to build.
void GLGraphicsDevice::Draw(const DrawCall& call) {
    if (call.mesh == nullptr || call.material == nullptr || call.mesh->triangles().empty()) {
        return;
    }
    const Shader& shader = *call.material->shader();
    if (call.pass < 0 || call.pass >= shader.passCount()) {
        return;
    }
    Program* program = ProgramFor(shader, call.pass);
    if (program == nullptr) {
        return;
    }
    MeshBuffers* buffers = BuffersFor(*call.mesh);
    // ProgramFor makes a program current only when it builds one, so a cached one has to be
    // selected here.
    glUseProgram(program->id);
    // Binding textures may make render targets, which rebinds the framebuffer it was on; do it first.
    BindUniforms(*program, call);
    glBindFramebuffer(GL_FRAMEBUFFER, _boundFbo);
    ApplyState(program->state);
    glBindVertexArray(buffers->vao);
    // An input without an array reads GL's current attribute value, which belongs to the context
    // and not to the vertex array, so it is set at each draw. White leaves a colour multiplied by
    // it unchanged.
    if (!buffers->hasColor) {
        glVertexAttrib4f(kColor, 1, 1, 1, 1);
    }
    for (int c = 0; c < Mesh::kUVChannels; ++c) {
        if (!buffers->hasUV[c]) {
            glVertexAttrib4f(kUV0 + static_cast<GLuint>(c), 0, 0, 0, 0);
        }
    }
    if (!buffers->hasNormal) {
        // Points back towards a camera that looks along +z.
        glVertexAttrib3f(kNormal, 0, 0, -1);
    }
    if (!buffers->hasTangent) {
        glVertexAttrib4f(kTangent, 1, 0, 0, 1);
    }
    // The null is an offset of zero into the index buffer recorded in the vertex array, not a
    // missing pointer.
    glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Answers by building the passes, so the first call can be slow and logs compile errors. It stops
// at the first pass that fails; a shader without passes counts as supported.
bool GLGraphicsDevice::IsSupported(const Shader& shader) {
    for (int p = 0; p < shader.passCount(); ++p) {
        if (ProgramFor(shader, p) == nullptr) {
            return false;
        }
    }
    return true;
}

void GLGraphicsDevice::WarmUp(const Shader& shader) {
    // The answer is dropped; what matters is that the built programs are cached, so a later Draw
    // need not compile them.
    IsSupported(shader);
}

} // namespace Engine

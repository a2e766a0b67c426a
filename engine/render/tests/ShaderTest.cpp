/*
 * Checks the shader text format, the lookup of shaders by name and the warming up of collections.
 * Parsing turns directives into a queue, properties with defaults, and passes that each carry
 * render state and two stage sources. State given before the first @pass applies to all passes,
 * and a pass may override parts of it. The parser keeps the file's line numbers, both in its own
 * errors and in the #line marks it puts into the stage sources. The content test then runs the
 * same format over the real shader files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class ShaderTest : public Testing::EngineFixture {};

constexpr const char* kTwoPasses = R"(// header comment
@queue Transparent+2
@property _Color Color 1 0.5 0
@property _Size Float 2.5
@property _Frame Int 3
@property _MainTex Texture black
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@common
uniform vec4 _Color;
@pass First
@vertex
void main() { gl_Position = vec4(orv_Position, 1.0); }
@fragment
void main() { orv_FragColor = _Color; }
@pass Second
@blend One One
@ztest always
@cull back
@vertex
void main() { gl_Position = vec4(orv_Position, 1.0); }
@fragment
void main() { orv_FragColor = vec4(1.0); }
)";

} // namespace

TEST_F(ShaderTest, ParsesQueuePropertiesPassesAndRenderState) {
    auto shader = Shader::Parse("Test/TwoPasses", kTwoPasses);
    EXPECT_EQ(shader->name(), "Test/TwoPasses");
    // Transparent is 3000, and the +2 is added to it.
    EXPECT_EQ(shader->renderQueue(), 3002);
    ASSERT_EQ(shader->passCount(), 2);
    EXPECT_EQ(shader->pass(0).name, "First");
    EXPECT_TRUE(shader->pass(0).state.blend);
    EXPECT_EQ(shader->pass(0).state.sourceFactor, BlendFactor::SrcAlpha);
    EXPECT_FALSE(shader->pass(0).state.zWrite);
    // Only the second pass has a @cull, so the first shows the default, Off.
    EXPECT_EQ(shader->pass(0).state.cull, CullMode::Off);
    EXPECT_EQ(shader->pass(1).state.sourceFactor, BlendFactor::One);
    EXPECT_EQ(shader->pass(1).state.destinationFactor, BlendFactor::One);
    EXPECT_EQ(shader->pass(1).state.zTest, CompareFunction::Always);
    // The second pass replaces the blend factors but says nothing of depth writes, so it keeps the
    // @zwrite off from the top of the file.
    EXPECT_FALSE(shader->pass(1).state.zWrite);
    EXPECT_EQ(shader->pass(1).state.cull, CullMode::Back);
    // The common text comes first in both stages, with #line marks for the compiler's messages.
    EXPECT_EQ(shader->pass(1).fragment.find("#line 10\nuniform vec4 _Color;"), 0u);
    EXPECT_NE(shader->pass(1).fragment.find("#line 23\nvoid main() { orv_FragColor = vec4(1.0); }"), std::string::npos);
    EXPECT_THROW(shader->pass(2), ArgumentOutOfRangeException);

    const ShaderProperty* color = shader->FindProperty(Shader::PropertyToID("_Color"));
    ASSERT_NE(color, nullptr);
    // Three numbers are given for the colour; the missing alpha becomes 1.
    EXPECT_EQ(Color(color->defaultValue.vector), Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(shader->FindProperty(Shader::PropertyToID("_Size"))->defaultValue.AsFloat(), 2.5f);
    EXPECT_EQ(shader->FindProperty(Shader::PropertyToID("_Frame"))->defaultValue.AsInt(), 3);
    EXPECT_EQ(shader->FindProperty(Shader::PropertyToID("_MainTex"))->defaultTexture, "black");
}

TEST_F(ShaderTest, MalformedFilesNameTheShaderAndTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule, and the line in its message is where the parser notices: a
    // repeated section is reported at the repeat, an incomplete pass where the pass began.
    // Sections with no @pass before them form pass 0, which is why a later @pass is refused.
    const std::vector<Case> cases = {
        {"@vertex\nvoid main() {}\n", "Shader T, line 1: pass 0 needs both a @vertex and a @fragment section"},
        {"void main() {}\n", "Shader T, line 1: GLSL outside a @common, @vertex or @fragment section"},
        {"@queue Sometimes\n", "Shader T, line 1: 'Sometimes' is not an integer"},
        {"@blend SrcAlpha Nothing\n", "Shader T, line 1: unknown blend factor 'Nothing'"},
        {"@property _X Colour\n", "Shader T, line 1: unknown property type 'Colour'"},
        {"@wobble on\n", "Shader T, line 1: unknown directive @wobble"},
        {"@vertex\n@vertex\n", "Shader T, line 2: a second @vertex section in one pass"},
        {"@vertex\nx\n@fragment\ny\n@pass\n", "Shader T, line 5: @pass after sections that belong to no pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // EXPECT_THROW would check only the type; catching the exception lets the whole message be
        // compared. ADD_FAILURE covers a text that is wrongly accepted.
        try {
            Shader::Parse("T", c.text);
            ADD_FAILURE() << "no exception";
        } catch (const FormatException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(ShaderTest, PropertyIdsAreStableForTheRun) {
    int id = Shader::PropertyToID("_ClipSomething");
    EXPECT_EQ(Shader::PropertyToID("_ClipSomething"), id);
    EXPECT_NE(Shader::PropertyToID("_Other"), id);
    EXPECT_EQ(Shader::IDToName(id), "_ClipSomething");
}

TEST_F(ShaderTest, EveryShaderOfTheContentIsFoundByName) {
    std::filesystem::path root = std::filesystem::path(Resources::root()) / "Shaders";
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".glsl") {
            continue;
        }
        // The name is the path below the Shaders folder without its extension, so Velure/Blur.glsl
        // becomes "Velure/Blur"; generic_string() gives forward slashes on Windows too.
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(name);
        auto shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->name(), name);
        EXPECT_GE(shader->passCount(), 1);
        EXPECT_TRUE(shader->isSupported());
        ++found;
    }
    // Keeps the test from passing on an empty or wrong folder, where the loop would check nothing.
    EXPECT_GE(found, 6);
    EXPECT_EQ(Shader::Find("Velure/Blur")->passCount(), 2);
    EXPECT_EQ(Shader::Find("Sprites/Default")->renderQueue(), RenderQueue::Transparent);
    // An unknown name gives null and, as the next check shows, logs no error.
    EXPECT_EQ(Shader::Find("Nowhere/Nothing"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ShaderTest, VariantCollectionsWarmUpTheirShadersOnce) {
    ShaderVariantCollection collection;
    collection.Add(Shader::Find("Orvane/Unlit"));
    collection.Add(Shader::Find("Orvane/Unlit"));
    collection.Add(Shader::Find("Sprites/Default"));
    collection.Add(nullptr);
    // Four calls leave two shaders: the repeat is counted once and the null is ignored.
    EXPECT_EQ(collection.shaderCount(), 2);
    EXPECT_FALSE(collection.isWarmedUp());
    collection.WarmUp();
    EXPECT_TRUE(collection.isWarmedUp());
    Shader::WarmupAllShaders();
    collection.Clear();
    EXPECT_EQ(collection.shaderCount(), 0);
}

/*
 * Turns shader text into Shader objects and keeps the run's table of property names. Parser reads
 * the text line by line: directives choose the section, pass or state that the following lines
 * belong to, and at the end each pass is put together as two complete stage texts. Shader::Parse
 * builds the object at once, whereas the resource loader parses first and returns a factory that
 * builds it later. The name table is guarded by a mutex because parsing may happen on a worker;
 * the list of loaded shaders has no lock.
 */
#include "engine/render/Shader.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/resources/Resources.h"

namespace Engine {
namespace {

// An id is the index of its name in names, and ids is the reverse lookup, so both must grow
// together. The empty first entry keeps 0 from being the id of a property; the first name
// registered gets 1.
struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};
};

// Allocated once and never freed or reset, so an id stored by a material or in a static stays
// valid for the whole run.
PropertyNames& Names() {
    static PropertyNames* names = new PropertyNames();
    return *names;
}

// Filled by the Shader constructor without a lock, so Shader objects must not be constructed on
// several threads at once.
std::vector<Ref<Shader>>& Loaded() {
    static std::vector<Ref<Shader>>& state =
        StaticReset::MakeState<std::vector<Ref<Shader>>>("Engine::Shader", [](auto& s) { s.clear(); });
    return state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Splits at runs of whitespace and yields no empty tokens: "blend  off " gives "blend" and "off",
// and a blank line gives an empty list. There is no quoting, so a value cannot contain a space.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i > start) {
            out.emplace_back(line.substr(start, i - start));
        }
    }
    return out;
}

// What Parser hands over: the passes already hold their assembled stage texts, with the common
// sections included.
struct ParsedShader {
    std::string name;
    int queue = RenderQueue::Geometry;
    std::vector<ShaderPass> passes;
    std::vector<ShaderProperty> properties;
};

// Reads a shader file into plain values; touches no engine object, so it may run on a worker thread.
class Parser {
public:
    // The text is only viewed, so the caller's buffer must live until Run has finished. A Parser
    // is good for one Run, which moves its results out.
    Parser(std::string name, std::string_view text) : _name(std::move(name)), _text(text) {}

    ParsedShader Run() {
        std::istringstream lines{std::string(_text)};
        std::string line;
        while (std::getline(lines, line)) {
            // Counted before anything is examined, so the first line is 1 and Fail names the line
            // being read.
            ++_line;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            size_t first = line.find_first_not_of(" \t");
            // An '@' as the first visible character makes a directive even in the middle of a
            // section. Directives that open no section, such as @queue, leave the current one
            // open, so GLSL may continue after them.
            if (first != std::string::npos && line[first] == '@') {
                Directive(Tokens(std::string_view(line).substr(first + 1)));
            } else if (_section != nullptr) {
                *_section += line;
                *_section += '\n';
            } else if (first != std::string::npos && line.compare(first, 2, "//") != 0) {
                Fail("GLSL outside a @common, @vertex or @fragment section");
            }
        }
        if (_passes.empty()) {
            Fail("no @vertex and @fragment sections");
        }
        std::vector<ShaderPass> passes;
        // Checked and assembled only after the last line, because a pass may give its sections in
        // any order, for example @fragment before @vertex, or its @common after both.
        for (size_t i = 0; i < _passes.size(); ++i) {
            PassText& p = _passes[i];
            if (!p.hasVertex || !p.hasFragment) {
                // Points the error at the line where the pass began rather than at the end of the
                // file.
                _line = p.startLine;
                Fail("pass " + std::to_string(i) + " needs both a @vertex and a @fragment section");
            }
            ShaderPass pass;
            pass.name = p.name;
            pass.state = p.state;
            pass.vertex = Assemble(p, p.vertex, p.vertexLine);
            pass.fragment = Assemble(p, p.fragment, p.fragmentLine);
            pass.vertexLine = p.vertexLine;
            pass.fragmentLine = p.fragmentLine;
            passes.push_back(std::move(pass));
        }
        return ParsedShader{_name, _queue, std::move(passes), std::move(_properties)};
    }

private:
    // A pass while it is still being read. The line fields hold positions in the shader file, and
    // the two flags tell an empty section from an absent one.
    struct PassText {
        std::string name;
        RenderState state;
        std::string common;
        std::string vertex;
        std::string fragment;
        int startLine = 0;
        int commonLine = 0;
        int vertexLine = 0;
        int fragmentLine = 0;
        bool hasVertex = false;
        bool hasFragment = false;
    };

    // Being noreturn, it lets the Parse functions below end with a call to it instead of a return
    // value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw FormatException("Shader " + _name + ", line " + std::to_string(_line) + ": " + what);
    }

    // Joins the file's common text, the pass's common text and the stage, in that order, so later
    // parts can use what earlier ones declare. The #line before each part makes compiler messages
    // give lines of the shader file instead of lines of the joined text.
    std::string Assemble(const PassText& p, const std::string& stage, int stageLine) const {
        std::string out;
        if (!_common.empty()) {
            out += "#line " + std::to_string(_commonLine) + "\n" + _common;
        }
        if (!p.common.empty()) {
            out += "#line " + std::to_string(p.commonLine) + "\n" + p.common;
        }
        out += "#line " + std::to_string(stageLine) + "\n" + stage;
        return out;
    }

    // Before the first @pass, state lines change the defaults that each new pass copies. From the
    // first @pass on they change only the latest pass, so the defaults stay as they were.
    RenderState& CurrentState() { return _inPass ? _passes.back().state : _state; }

    // The pass that a @vertex or @fragment line belongs to. In a file without @pass the first such
    // line creates the single pass, with a copy of the defaults, and later ones find it again.
    PassText& CurrentPass() {
        if (!_inPass) {
            // Sections without an @pass make the single pass of the file.
            if (_implicitPass) {
                return _passes.back();
            }
            _implicitPass = true;
            PassText p;
            p.state = _state;
            p.startLine = _line;
            _passes.push_back(p);
        }
        return _passes.back();
    }

    void Directive(const std::vector<std::string>& tokens) {
        if (tokens.empty()) {
            Fail("an empty directive");
        }
        std::string what = Lower(tokens[0]);
        if (what == "pass") {
            // A file either names its passes or has the one implicit pass; mixing the two would
            // leave it unclear where the earlier sections belong.
            if (_implicitPass) {
                Fail("@pass after sections that belong to no pass");
            }
            PassText p;
            p.name = tokens.size() > 1 ? tokens[1] : "";
            p.state = _state;
            p.startLine = _line;
            _passes.push_back(p);
            _inPass = true;
            // Text after @pass needs a new section directive first. This also drops a pointer into
            // _passes, which may have moved its elements when the new pass was added.
            _section = nullptr;
        } else if (what == "common") {
            if (_inPass) {
                _section = &_passes.back().common;
                _passes.back().commonLine = _line + 1;
            } else if (_implicitPass) {
                _section = &_passes.back().common;
                _passes.back().commonLine = _line + 1;
            } else {
                _section = &_common;
                _commonLine = _line + 1;
            }
        } else if (what == "vertex" || what == "fragment") {
            PassText& p = CurrentPass();
            bool vertex = what == "vertex";
            bool& has = vertex ? p.hasVertex : p.hasFragment;
            if (has) {
                Fail("a second @" + what + " section in one pass");
            }
            // Set by the directive itself, so a section without any text still counts as present.
            has = true;
            (vertex ? p.vertexLine : p.fragmentLine) = _line + 1;
            _section = vertex ? &p.vertex : &p.fragment;
        } else if (what == "queue") {
            Expect(tokens, 2);
            // The queue belongs to the whole shader, even when the line stands inside a pass; the
            // last @queue wins.
            _queue = ParseQueue(tokens[1]);
        } else if (what == "property") {
            Property(tokens);
        } else if (what == "blend") {
            RenderState& s = CurrentState();
            if (tokens.size() == 2 && Lower(tokens[1]) == "off") {
                s.blend = false;
                // One and Zero amount to source * 1 + destination * 0, a plain overwrite, and
                // match the defaults of RenderState.
                s.sourceFactor = BlendFactor::One;
                s.destinationFactor = BlendFactor::Zero;
            } else {
                Expect(tokens, 3);
                s.blend = true;
                s.sourceFactor = ParseFactor(tokens[1]);
                s.destinationFactor = ParseFactor(tokens[2]);
            }
        } else if (what == "zwrite") {
            Expect(tokens, 2);
            CurrentState().zWrite = ParseSwitch(tokens[1]);
        } else if (what == "ztest") {
            Expect(tokens, 2);
            CurrentState().zTest = ParseCompare(tokens[1]);
        } else if (what == "cull") {
            Expect(tokens, 2);
            std::string c = Lower(tokens[1]);
            if (c == "off") {
                CurrentState().cull = CullMode::Off;
            } else if (c == "back") {
                CurrentState().cull = CullMode::Back;
            } else if (c == "front") {
                CurrentState().cull = CullMode::Front;
            } else {
                Fail("unknown cull mode '" + tokens[1] + "'");
            }
        } else {
            Fail("unknown directive @" + tokens[0]);
        }
    }

    // The count includes the directive's own name, so "@zwrite on" is checked against 2 and the
    // message speaks of 1 value.
    void Expect(const std::vector<std::string>& tokens, size_t count) const {
        if (tokens.size() != count) {
            Fail("@" + tokens[0] + " takes " + std::to_string(count - 1) + " value(s)");
        }
    }

    // The whole token must be consumed, so "1.5f" fails instead of being read as 1.5. Unlike
    // stream or strtof parsing, from_chars does not depend on the locale: the decimal separator is
    // a point everywhere.
    float Number(const std::string& token) const {
        float value = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc() || end != token.data() + token.size()) {
            Fail("'" + token + "' is not a number");
        }
        return value;
    }

    int Integer(const std::string& token) const {
        int value = 0;
        const char* begin = token.data();
        // from_chars accepts a minus but no plus, so the plus is skipped here; the offset in
        // "Transparent+1" arrives as "+1".
        if (!token.empty() && token[0] == '+') {
            ++begin;
        }
        auto [end, ec] = std::from_chars(begin, token.data() + token.size(), value);
        if (ec != std::errc() || end != token.data() + token.size()) {
            Fail("'" + token + "' is not an integer");
        }
        return value;
    }

    int ParseQueue(const std::string& token) const {
        static const std::pair<const char*, int> kNames[] = {{"background", RenderQueue::Background},
                                                             {"geometry", RenderQueue::Geometry},
                                                             {"alphatest", RenderQueue::AlphaTest},
                                                             {"transparent", RenderQueue::Transparent},
                                                             {"overlay", RenderQueue::Overlay}};
        // The search starts at index 1, so a sign in front belongs to a plain number.
        // "Transparent+1" splits at 11 into the name's 3000 and an offset of 1, giving 3001;
        // "Geometry-10" gives 1990. A token whose base is no known name must be an integer as a
        // whole.
        size_t sign = token.find_first_of("+-", 1);
        std::string base = Lower(token.substr(0, sign));
        for (const auto& [name, value] : kNames) {
            if (base == name) {
                return value + (sign == std::string::npos ? 0 : Integer(token.substr(sign)));
            }
        }
        return Integer(token);
    }

    BlendFactor ParseFactor(const std::string& token) const {
        static const std::pair<const char*, BlendFactor> kFactors[] = {
            {"zero", BlendFactor::Zero},         {"one", BlendFactor::One},
            {"srccolor", BlendFactor::SrcColor}, {"oneminussrccolor", BlendFactor::OneMinusSrcColor},
            {"srcalpha", BlendFactor::SrcAlpha}, {"oneminussrcalpha", BlendFactor::OneMinusSrcAlpha},
            {"dstcolor", BlendFactor::DstColor}, {"oneminusdstcolor", BlendFactor::OneMinusDstColor},
            {"dstalpha", BlendFactor::DstAlpha}, {"oneminusdstalpha", BlendFactor::OneMinusDstAlpha},
        };
        std::string lower = Lower(token);
        for (const auto& [name, value] : kFactors) {
            if (lower == name) {
                return value;
            }
        }
        Fail("unknown blend factor '" + token + "'");
    }

    CompareFunction ParseCompare(const std::string& token) const {
        static const std::pair<const char*, CompareFunction> kCompares[] = {
            {"never", CompareFunction::Never},         {"less", CompareFunction::Less},
            {"equal", CompareFunction::Equal},         {"lequal", CompareFunction::LessEqual},
            {"greater", CompareFunction::Greater},     {"notequal", CompareFunction::NotEqual},
            {"gequal", CompareFunction::GreaterEqual}, {"always", CompareFunction::Always},
        };
        std::string lower = Lower(token);
        for (const auto& [name, value] : kCompares) {
            if (lower == name) {
                return value;
            }
        }
        Fail("unknown depth test '" + token + "'");
    }

    bool ParseSwitch(const std::string& token) const {
        std::string lower = Lower(token);
        if (lower == "on") {
            return true;
        }
        if (lower == "off") {
            return false;
        }
        Fail("expected on or off, not '" + token + "'");
    }

    // Reads name, type and optional default into one declaration. Type names ignore case, but the
    // property name is kept as written, so _Color and _color are two properties.
    void Property(const std::vector<std::string>& tokens) {
        if (tokens.size() < 3) {
            Fail("@property takes a name, a type and an optional default");
        }
        ShaderProperty p;
        p.name = tokens[1];
        // This is the parser's one touch of state shared between threads, and PropertyToID takes
        // the lock for it.
        p.id = Shader::PropertyToID(p.name);
        std::string type = Lower(tokens[2]);
        std::vector<std::string> values(tokens.begin() + 3, tokens.end());
        if (type == "float") {
            if (values.size() > 1) {
                Fail("a Float default is one number");
            }
            p.defaultValue = ShaderValue::Float(values.empty() ? 0.0f : Number(values[0]));
        } else if (type == "int") {
            if (values.size() > 1) {
                Fail("an Int default is one integer");
            }
            p.defaultValue = ShaderValue::Int(values.empty() ? 0 : Integer(values[0]));
        } else if (type == "color" || type == "vector") {
            // A colour takes none, three or four numbers; a vector takes from none to four.
            if (values.size() > 4 || (type == "color" && !values.empty() && values.size() < 3)) {
                Fail("a " + tokens[2] + " default is up to four numbers");
            }
            // Missing components keep these starting values. "Color 1 0 0" becomes opaque red (1,
            // 0, 0, 1), "Vector 1 2" becomes (1, 2, 0, 0), and a colour without numbers becomes
            // opaque white.
            float v[4] = {0, 0, 0, type == "color" ? 1.0f : 0.0f};
            if (type == "color" && values.empty()) {
                v[0] = v[1] = v[2] = 1.0f;
            }
            for (size_t i = 0; i < values.size(); ++i) {
                v[i] = Number(values[i]);
            }
            Vector4 value(v[0], v[1], v[2], v[3]);
            p.defaultValue = type == "color" ? ShaderValue::OfColor(Color(value)) : ShaderValue::Vector(value);
        } else if (type == "texture") {
            if (values.size() > 1) {
                Fail("a Texture default is one of white, black, clear or gray");
            }
            // The value itself stays null; the name in defaultTexture says what to sample instead,
            // and remains "white" when no default is given.
            p.defaultValue = ShaderValue::Texture(nullptr);
            if (!values.empty()) {
                std::string t = Lower(values[0]);
                if (t != "white" && t != "black" && t != "clear" && t != "gray" && t != "grey") {
                    Fail("a Texture default is one of white, black, clear or gray");
                }
                // Both spellings are accepted but only "gray" is stored, so users of the field
                // have one name to handle.
                p.defaultTexture = t == "grey" ? "gray" : t;
            }
        } else {
            Fail("unknown property type '" + tokens[2] + "'");
        }
        // A property declared twice keeps its first position but takes the later type and default,
        // so ids stay unique within the list.
        for (auto& existing : _properties) {
            if (existing.id == p.id) {
                existing = p;
                return;
            }
        }
        _properties.push_back(std::move(p));
    }

    std::string _name;
    std::string_view _text;
    int _line = 0;
    int _queue = RenderQueue::Geometry;
    RenderState _state;
    std::string _common;
    int _commonLine = 1;
    std::vector<PassText> _passes;
    std::vector<ShaderProperty> _properties;
    // Where plain lines are appended: null, _common, or a string in the last element of _passes.
    // It must be cleared or set anew whenever _passes grows.
    std::string* _section = nullptr;
    bool _inPass = false;
    bool _implicitPass = false;
};

// Undoes the prefix that Shader::Find adds: "Shaders/Orvane/Unlit" becomes "Orvane/Unlit". Other
// paths are returned unchanged.
std::string ShaderNameOf(const std::string& resourcePath) {
    static constexpr std::string_view kPrefix = "Shaders/";
    return resourcePath.compare(0, kPrefix.size(), kPrefix) == 0 ? resourcePath.substr(kPrefix.size()) : resourcePath;
}

} // namespace

Shader::Shader(std::string name, int renderQueue, std::vector<ShaderPass> passes,
               std::vector<ShaderProperty> properties)
    : Object(std::move(name)), _renderQueue(renderQueue), _passes(std::move(passes)),
      _properties(std::move(properties)) {
    // Enters every shader, however it was made, into the list that WarmupAllShaders walks.
    Loaded().push_back(Ref<Shader>(this));
}

std::shared_ptr<Shader> Shader::Parse(const std::string& name, std::string_view text) {
    ParsedShader parsed = Parser(name, text).Run();
    return std::make_shared<Shader>(parsed.name, parsed.queue, std::move(parsed.passes), std::move(parsed.properties));
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    return Resources::Load<Shader>("Shaders/" + name);
}

// Looks the name up and registers it when it is new, all under one lock, so two threads asking for
// the same new name get the same id. Names are compared exactly, case included.
int Shader::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    std::lock_guard lock(n.mutex);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) {
        return it->second;
    }
    // The size before the append is the index the name is about to get.
    int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IDToName(int id) {
    PropertyNames& n = Names();
    std::lock_guard lock(n.mutex);
    // Zero, negative and unregistered ids all give the empty name instead of an error.
    return id > 0 && id < static_cast<int>(n.names.size()) ? n.names[static_cast<size_t>(id)] : n.names[0];
}

const ShaderPass& Shader::pass(int index) const {
    if (index < 0 || index >= passCount()) {
        throw ArgumentOutOfRangeException("Shader " + name() + " has no pass " + std::to_string(index));
    }
    return _passes[static_cast<size_t>(index)];
}

// A linear search; the pointer refers into this shader's own list and must not be used after the
// shader is gone.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (const auto& p : _properties) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

bool Shader::isSupported() const {
    return GraphicsDevice::current().IsSupported(*this);
}

void Shader::WarmUp() const {
    GraphicsDevice::current().WarmUp(*this);
}

void Shader::WarmupAllShaders() {
    // Walks a copy, so the loop is unaffected if the list changes during a warm-up.
    std::vector<Ref<Shader>> loaded = Loaded();
    for (const auto& shader : loaded) {
        if (Shader* s = shader.get()) {
            s->WarmUp();
        }
    }
    // Entries whose shader no longer exists are skipped above and dropped here, which keeps the
    // list from growing with dead references.
    std::erase_if(Loaded(), [](const Ref<Shader>& s) { return s.get() == nullptr; });
}

void Shader::RegisterAssetType() {
    Resources::RegisterLoader<Shader>("Shader", {".glsl"}, [](const AssetFile& file) -> AssetFactory {
        // Binary mode leaves line endings as they are in the file; Parser strips the '\r' itself.
        std::ifstream in(file.file, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + file.file.string());
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Parsed here (possibly on a worker) so that a malformed file fails the load with its message.
        auto parsed = std::make_shared<ParsedShader>(Parser(ShaderNameOf(file.path), text).Run());
        // The parsed values are shared with the factory and copied into the Shader rather than
        // moved, so a further call of the factory would still find them whole.
        return [parsed]() -> std::shared_ptr<Object> {
            return std::make_shared<Shader>(parsed->name, parsed->queue, parsed->passes, parsed->properties);
        };
    });
}

} // namespace Engine

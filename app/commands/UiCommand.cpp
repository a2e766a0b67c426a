// `orvane ui layout|transition`: the game's shared screen machinery run headless, for reviewers and tests. `layout`
// builds one layout component at a given screen size and prints what it wrote; `transition` runs a scene change and
// prints, line by line, what a player would hear and see.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "app/AppCommands.h"
#include "engine/device/Screen.h"
#include "engine/host/Boot.h"
#include "engine/host/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UINode.h"
#include "screens/central/CentralPanelManager.h"
#include "services/global/FirstScene.h"
#include "services/global/SceneDatabase.h"
#include "ui/components/AutoAnchorPos.h"
#include "ui/components/AutoAnchorScale.h"
#include "ui/components/AutoBackGround.h"
#include "ui/components/AutoChangeScale.h"
#include "ui/components/AutoMatchSize.h"
#include "ui/components/AutoSafeArea.h"
#include "ui/components/SafeAreaUtility.h"
#include "ui/managers/UISoundManager.h"
#include "ui/transition/TransitionManager.h"

namespace ORVANE::App {
namespace {

using nlohmann::ordered_json;
using namespace ORVANE::GameUI::Global::Components;

// The component's fields from the JSON object, by name; a field that is absent keeps the component's default.
class Fields {
public:
    // Only a reference is kept, so the JSON object must outlive the reader and stay unchanged
    // while it is in use. In AddComponent both conditions hold for the length of the one call.
    explicit Fields(const ordered_json& json) : _json(json) {}

    // Only a JSON true or false passes. A number such as 1 is refused rather than converted, and
    // the message names the field.
    void Read(const char* name, bool& value) {
        if (const ordered_json* field = Take(name)) {
            if (!field->is_boolean()) {
                throw Wrong(name, "true or false");
            }
            value = field->get<bool>();
        }
    }
    void Read(const char* name, float& value) {
        if (const ordered_json* field = Take(name)) {
            value = Number(*field, name, "a number");
        }
    }
    // Both parts are checked before the assignment happens, so a bad "y" throws with `value` still
    // holding the component's default.
    void Read(const char* name, Engine::Vector2& value) {
        if (const ordered_json* field = Take(name)) {
            value = {Part(*field, name, 0, "x", 2), Part(*field, name, 1, "y", 2)};
        }
    }
    void Read(const char* name, Engine::Vector3& value) {
        if (const ordered_json* field = Take(name)) {
            value = {Part(*field, name, 0, "x", 3), Part(*field, name, 1, "y", 3), Part(*field, name, 2, "z", 3)};
        }
    }
    // The setting may be given by name or by its number, so "LocalScale" and 1 mean the same.
    // Names are compared exactly, and a value of another kind falls through to the error.
    void Read(const char* name, AutoAnchorScale::Type& value) {
        if (const ordered_json* field = Take(name)) {
            if (*field == "SizeDelta" || *field == 0) {
                value = AutoAnchorScale::Type::SizeDelta;
            } else if (*field == "LocalScale" || *field == 1) {
                value = AutoAnchorScale::Type::LocalScale;
            } else {
                throw Wrong(name, "\"SizeDelta\" or \"LocalScale\" (0 or 1)");
            }
        }
    }
    // Every member of the object was a field of the component (and "type").
    void CheckAllRead(const std::string& type) const {
        // Call this after the last Read for the component, since a field counts as known only once
        // a Read has asked for it. It turns a misspelt field name into an error, where otherwise
        // the default would silently stay. "type" is excused by name because AddComponent takes it
        // from the object directly, not through Read.
        for (const auto& [key, value] : _json.items()) {
            if (key != "type" && !_read.contains(key)) {
                throw std::runtime_error(type + " has no field \"" + key + "\"");
            }
        }
    }

private:
    const ordered_json* Take(const char* name) {
        // The name is noted even when the object lacks it, so _read grows into the list of fields
        // the component has, not the list of fields that were given.
        _read.insert(name);
        const auto found = _json.find(name);
        // Null stands for an absent field and makes the caller leave its value alone. Otherwise
        // the pointer leads into the caller's JSON object and no copy is made.
        return found == _json.end() ? nullptr : &*found;
    }
    // Builds the exception and leaves the throwing to the caller, so the compiler can see that a
    // path ending in `throw Wrong(...)` needs no return value.
    static std::runtime_error Wrong(const std::string& name, const std::string& what) {
        return std::runtime_error("the field \"" + name + "\" must be " + what);
    }
    static float Number(const ordered_json& value, const std::string& name, const std::string& what) {
        if (!value.is_number()) {
            throw Wrong(name, what);
        }
        return value.get<float>();
    }
    // A vector is an array [x, y(, z)] or an object {"x": .., "y": ..(, "z": ..)}.
    static float Part(const ordered_json& value, const std::string& name, size_t index, const char* key, size_t count) {
        const std::string what = count == 2 ? "[x, y] or {\"x\", \"y\"}" : "[x, y, z] or {\"x\", \"y\", \"z\"}";
        // The length has to match exactly: [1, 2, 3] is refused for a Vector2 instead of losing
        // its last number.
        if (value.is_array() && value.size() == count) {
            return Number(value[index], name, what);
        }
        // Part runs once for each key, so the size test and the key tests together admit exactly
        // the expected members. For a Vector2, {"x": 1, "z": 2} passes for "x" and is then refused
        // at "y".
        if (value.is_object() && value.contains(key) && value.size() == count) {
            return Number(value[key], name, what);
        }
        throw Wrong(name, what);
    }

    const ordered_json& _json;
    // Field names asked for so far, filled by Take and compared with the object's own keys by
    // CheckAllRead.
    std::set<std::string> _read;
};

// A list of name and value pairs becomes a JSON object, and ordered_json prints the members in the
// order written here.
ordered_json ToJson(const Engine::Vector2& v) {
    return {{"x", v.x}, {"y", v.y}};
}
ordered_json ToJson(const Engine::Vector3& v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

// Adds the component named by "type" to the object, set from the fields; returns what prints its result.
std::function<ordered_json()> AddComponent(Engine::GameObject* object, const ordered_json& spec) {
    // ParseComponent has already made sure that "type" is there and is a string.
    const std::string type = spec.at("type").get<std::string>();
    Fields fields(spec);
    // The closures below keep this raw pointer, so the returned function may only be called while
    // the scene exists. RunLayout calls it before Engine::Shutdown.
    auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform());
    std::function<ordered_json()> result;
    if (type == "AutoAnchorPos") {
        // The fields are written after AddComponent returns, so they affect only what the
        // component does from then on. A name passed to Read is also the name the user types in
        // the JSON, so renaming one changes the command's input.
        auto* c = object->AddComponent<AutoAnchorPos>();
        fields.Read("originPos", c->originPos);
        fields.Read("deltaLessRatio", c->deltaLessRatio);
        fields.Read("deltaOverRatio", c->deltaOverRatio);
        fields.Read("enableX", c->enableX);
        fields.Read("enableY", c->enableY);
        fields.Read("usingCustomRatio", c->usingCustomRatio);
        fields.Read("customScreenRatio", c->customScreenRatio);
        fields.Read("usingCustomOrigin", c->usingCustomOrigin);
        fields.Read("customLessOrigin", c->customLessOrigin);
        fields.Read("customOverOrigin", c->customOverOrigin);
        fields.Read("usingSafeArea", c->usingSafeArea);
        // The position is read when the closure is called, not here. RunLayout lets a frame run in
        // between, so the printed value is the one left after that frame.
        result = [rect] { return ordered_json{{"anchoredPosition", ToJson(rect->anchoredPosition())}}; };
    } else if (type == "AutoAnchorScale") {
        auto* c = object->AddComponent<AutoAnchorScale>();
        fields.Read("usingType", c->usingType);
        fields.Read("originScale", c->originScale);
        fields.Read("deltaLessRatio", c->deltaLessRatio);
        fields.Read("deltaOverRatio", c->deltaOverRatio);
        fields.Read("enableX", c->enableX);
        fields.Read("enableY", c->enableY);
        fields.Read("usingCustomRatio", c->usingCustomRatio);
        fields.Read("customScreenRatio", c->customScreenRatio);
        fields.Read("usingSafeArea", c->usingSafeArea);
        // The component is captured as well, because its usingType decides which of the two
        // properties is worth printing. Only that one appears in the result.
        result = [rect, c] {
            return c->usingType == AutoAnchorScale::Type::LocalScale
                       ? ordered_json{{"localScale", ToJson(rect->localScale())}}
                       : ordered_json{{"sizeDelta", ToJson(rect->sizeDelta())}};
        };
    } else if (type == "AutoBackGround") {
        auto* c = object->AddComponent<AutoBackGround>();
        fields.Read("factor", c->factor);
        result = [rect] { return ordered_json{{"localScale", ToJson(rect->localScale())}}; };
    } else if (type == "AutoChangeScale") {
        auto* c = object->AddComponent<AutoChangeScale>();
        fields.Read("originalScale", c->originalScale);
        fields.Read("withWideScreen", c->withWideScreen);
        fields.Read("withPadScreen", c->withPadScreen);
        fields.Read("inverse", c->inverse);
        fields.Read("inverse2", c->inverse2);
        fields.Read("disableZ", c->disableZ);
        result = [rect] { return ordered_json{{"localScale", ToJson(rect->localScale())}}; };
    } else if (type == "AutoMatchSize") {
        auto* c = object->AddComponent<AutoMatchSize>();
        fields.Read("max", c->max);
        fields.Read("min", c->min);
        // The value printed for this component belongs to the CanvasScaler on the same object.
        // That is why RunLayout adds AutoMatchSize to the canvas itself and not to a child.
        auto* scaler = object->GetComponent<Engine::UI::CanvasScaler>();
        result = [scaler] { return ordered_json{{"matchWidthOrHeight", scaler->matchWidthOrHeight()}}; };
    } else if (type == "AutoSafeArea") {
        // No field is read for this component, so any member besides "type" makes CheckAllRead
        // throw.
        object->AddComponent<AutoSafeArea>();
        result = [rect] {
            return ordered_json{{"offsetMin", ToJson(rect->offsetMin())}, {"offsetMax", ToJson(rect->offsetMax())}};
        };
    } else {
        throw std::runtime_error("unknown component type \"" + type +
                                 "\"; give AutoAnchorPos, AutoAnchorScale, AutoBackGround, AutoChangeScale, "
                                 "AutoMatchSize or AutoSafeArea");
    }
    // By now the component is already on the object. An unknown field still ends the command,
    // because RunLayout catches the exception, shuts the engine down and reports the message
    // without printing a layout.
    fields.CheckAllRead(type);
    return result;
}

// "WxH" with whole numbers of pixels, 0 allowed (a minimised window).
std::pair<int, int> ParseScreen(const std::string& text) {
    // The text is split at the first 'x'. With "1920x1080" that is position 4, giving "1920" and
    // "1080"; a second 'x' would land in the height part and be refused there.
    const auto x = text.find('x');
    int width = -1, height = -1;
    // The number has to fill the whole part: from_chars stops at the first character it cannot
    // use, so "12a" ends early and fails the `end` test. Spaces and a leading '+' are refused too,
    // a number too large for int sets `error`, and "-5" parses but fails the range test.
    auto read = [](std::string_view part, int& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc() && end == part.data() + part.size() && value >= 0 &&
               value <= 100000;
    };
    // The npos test has to come first. Without an 'x', both substr calls would yield the whole
    // text, and "1920" would pass as 1920 by 1920.
    if (x == std::string::npos || !read(std::string_view(text).substr(0, x), width) ||
        !read(std::string_view(text).substr(x + 1), height)) {
        throw std::runtime_error("--screen must be WIDTHxHEIGHT in pixels, such as 1920x1080 (got \"" + text + "\")");
    }
    return {width, height};
}

ordered_json ParseComponent(const std::string& text) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which lets the
    // command give its own message with an example.
    ordered_json spec = ordered_json::parse(text, nullptr, false);
    if (spec.is_discarded() || !spec.is_object()) {
        throw std::runtime_error("--component must be a JSON object, such as {\"type\": \"AutoBackGround\"}");
    }
    // contains is asked first because operator[] on a JSON object that is not const would add a
    // missing "type" as null.
    if (!spec.contains("type") || !spec["type"].is_string()) {
        throw std::runtime_error("--component needs a \"type\" naming the component");
    }
    return spec;
}

int RunLayout(const GameOptions& options, const std::string& screen, const std::string& component) {
    // Both arguments are parsed before the engine boots, so a mistake in them throws with nothing
    // to shut down.
    const auto [width, height] = ParseScreen(screen);
    const ordered_json spec = ParseComponent(component);
    Engine::Boot({.contentDir = options.contentDir, .dataDir = options.dataDir});
    Engine::HeadlessHost host;
    // The size is set before the scene is loaded, so the component is created and run with this
    // screen already in place.
    Engine::Screen::SetSize(width, height);

    // The scene builder fills these two through references. Exactly one of them is set once it has
    // run: `result` on success, `error` if building threw.
    std::function<ordered_json()> result;
    std::string error;
    // An exception is kept as text instead of passing through the engine's scene loading. It is
    // thrown again further down, after the engine has been shut down.
    Engine::SceneManager::Register("UILayout", [&] {
        try {
            Engine::GameObject* canvas = Engine::UI::UINode::Canvas("Canvas").Build(nullptr);
            Engine::GameObject* target = canvas;
            if (spec["type"] != "AutoMatchSize") {
                target = Engine::UI::UINode::Empty(spec["type"].get<std::string>()).Build(canvas->transform());
            }
            result = AddComponent(target, spec);
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    Engine::SceneManager::LoadScene("UILayout");
    // One frame runs before any result is read, so the values printed are those after the
    // component's first frame.
    host.Step();
    // This has to be checked before result() is called: after a failed build `result` is empty,
    // and calling an empty std::function throws an unrelated error.
    if (!error.empty()) {
        Engine::Shutdown();
        throw std::runtime_error(error);
    }
    const Engine::Rect safe = SafeAreaUtility::GetNowSafeArea();
    // result() runs here, while the scene's objects still exist. `out` holds plain values only, so
    // it can be printed after the shutdown.
    const ordered_json out = {
        {"screen", std::to_string(width) + "x" + std::to_string(height)},
        {"deviceModel", SafeAreaUtility::DeviceModel()},
        {"safeArea", {{"x", safe.x}, {"y", safe.y}, {"width", safe.width}, {"height", safe.height}}},
        {"result", result()}};
    Engine::Shutdown();
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

// What `ui transition` was given.
struct TransitionRequest {
    std::string from;
    std::string to;
    std::string type;
    // Stays at this value when --seconds is left out; RunTransition checks the range.
    double seconds = 5.0;
};

ORVANE::Global::SceneName ParseSceneName(const std::string& text, const char* option) {
    // Only the first colon separates, so "Home:a:b" has the state "a:b". Without a colon, npos
    // makes substr return the whole text as the name.
    const auto colon = text.find(':');
    const std::string name = text.substr(0, colon);
    if (name.empty()) {
        throw std::runtime_error(std::string(option) + " must be NAME or NAME:STATE (got \"" + text + "\")");
    }
    if (colon == std::string::npos) {
        return ORVANE::Global::SceneName(name);
    }
    // A trailing colon still counts as giving a state: "Home:" passes an empty one, while "Home"
    // passes none.
    return ORVANE::Global::SceneName(name, text.substr(colon + 1));
}

ORVANE::GameUI::Global::Transition::TransitionType ParseType(const std::string& text) {
    using ORVANE::GameUI::Global::Transition::TransitionType;
    if (text == "Loading") {
        return TransitionType::Loading;
    }
    if (text == "ColorBlack") {
        return TransitionType::ColorBlack;
    }
    if (text == "ColorWhite") {
        return TransitionType::ColorWhite;
    }
    throw std::runtime_error("--type must be Loading, ColorBlack or ColorWhite (got \"" + text + "\")");
}

// Compares names only and ignores any state. Splash is not in the list; RunTransition loads that
// scene itself.
bool IsGameScene(const std::string& name) {
    using ORVANE::Global::SceneDatabase;
    for (const auto& scene : {SceneDatabase::Testplay, SceneDatabase::Entry, SceneDatabase::Home,
                              SceneDatabase::Gameplay, SceneDatabase::Result, SceneDatabase::Settings}) {
        if (scene.Name == name) {
            return true;
        }
    }
    return false;
}

void RegisterStandIn(const std::string& name) {
    Engine::SceneManager::Register(name,
                                   [] { Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>(); });
}

int RunTransition(const GameOptions& options, const TransitionRequest& given) {
    using ORVANE::GameUI::Global::Transition::TransitionManager;
    const ORVANE::Global::SceneName from = ParseSceneName(given.from, "--from");
    const ORVANE::Global::SceneName to = ParseSceneName(given.to, "--to");
    const auto type = ParseType(given.type);
    // Written as a negated range so that NaN is refused as well: every comparison with NaN is
    // false, and the negation turns that into the error.
    if (!(given.seconds > 0.0 && given.seconds <= 600.0)) {
        throw std::runtime_error("--seconds must be more than 0 and at most 600");
    }
    Engine::Boot({.contentDir = options.contentDir, .dataDir = options.dataDir});
    Engine::HeadlessHost host;

    // The game's start-up and shared UI, then the scene the change starts from, as if a change had reached it.
    ORVANE::Global::FirstScene::Register();
    Engine::SceneManager::LoadScene(ORVANE::Global::SceneDatabase::Splash.Name);
    // The shared UI gets a frame to start in; the manager is asked for only after this step.
    host.Step();
    RegisterStandIn(from.Name);
    // A scene of the game is there as an empty stand-in; any other name stays unknown, as in the game.
    if (IsGameScene(to.Name) && to.Name != from.Name) {
        RegisterStandIn(to.Name);
    }
    TransitionManager* manager = TransitionManager::Instance();
    if (manager == nullptr) {
        Engine::Shutdown();
        throw std::runtime_error("the shared UI did not start");
    }
    // Reaching --from through DoScene itself, so the changer knows it as the current scene.
    const auto standIn = Engine::Ref<TransitionManager>(manager);
    // The way to --from is always ColorBlack, whatever --type says. The listeners are added only
    // later, so nothing of this first change is printed.
    TransitionManager::DoScene(from, ORVANE::GameUI::Global::Transition::TransitionType::ColorBlack);
    // The limit keeps a change that never finishes from hanging the command. If the manager
    // disappears, the condition stays false and the run ends in the same error.
    if (!host.RunUntil([&] { return standIn && !standIn->isTransitioning(); }, 3600)) {
        Engine::Shutdown();
        throw std::runtime_error("the change to --from did not end");
    }

    // Time zero is taken after --from has been reached, so both the printed "t" and --seconds
    // count from the requested change and leave out the start-up.
    const double start = Engine::Time::realtimeSinceStartup();
    // Rounded to whole milliseconds: 1.23456 becomes 1234.56, then 1235, and is printed as 1.235.
    auto now = [start] { return std::round((Engine::Time::realtimeSinceStartup() - start) * 1000.0) / 1000.0; };
    // "t" is put in first and the event's members are merged in after it, so each line opens with
    // the time. dump() without an indent keeps every event on one line.
    auto print = [&](ordered_json line) {
        ordered_json out = {{"t", now()}};
        out.update(line);
        std::printf("%s\n", out.dump().c_str());
    };
    // This listener and the two after it refer to `print` and other locals of this function, so
    // they have to be removed before it returns.
    ORVANE::GameUI::Global::Managers::UISoundManager::SetListener([&](const std::string& key) {
        print({{"event", "sound"}, {"key", key}});
    });
    ORVANE::GameUI::Central::CentralPanelManager::SetListener([&](const auto& request) {
        print({{"event", "panel"},
               {"state", request.sceneName.State.value_or("")},
               {"fromOtherScene", request.fromOtherScene}});
    });
    // The number returned by Add is the handle needed to remove this one listener at the end.
    const int sceneListener = Engine::SceneManager::sceneLoaded().Add([&](Engine::Scene scene) {
        print({{"event", "scene"}, {"name", scene.name()}});
    });
    // Both covers are taken as hidden at first, so one that is already up on the first look is
    // printed as shown.
    bool loadingShown = false, colorShown = false;
    // The covers are polled and compared with their last known state. A line appears only on a
    // change, and a cover that goes up and down again within a single step is not seen.
    auto watchCovers = [&] {
        if (!standIn) {
            return;
        }
        // What counts as shown is whether the group's object is active, so a cover is reported
        // from the moment it is switched on, and its degree of fading is not printed.
        const bool loading = standIn->loadingGroup->gameObject()->activeSelf();
        const bool color = standIn->colorGroup->gameObject()->activeSelf();
        if (loading != loadingShown) {
            loadingShown = loading;
            print({{"event", "cover"}, {"name", "loading"}, {"shown", loading}});
        }
        if (color != colorShown) {
            colorShown = color;
            print({{"event", "cover"}, {"name", "color"}, {"shown", color}});
        }
    };

    TransitionManager::DoScene(to, type);
    // Looked at once before any step, so a cover that DoScene raises at once is printed ahead of
    // anything from the first frame.
    watchCovers();
    // The small tolerance absorbs rounding in the summed frame times. With 5 seconds asked for and
    // 4.9999999999 elapsed, the loop ends, where a plain comparison would run one more frame.
    while (Engine::Time::realtimeSinceStartup() - start < given.seconds - 1e-9) {
        host.Step();
        watchCovers();
    }
    // The listeners go before the shutdown, so nothing that happens while the engine closes is
    // printed as part of the change, and no callback is left holding references to this function's
    // locals.
    Engine::SceneManager::sceneLoaded().Remove(sceneListener);
    ORVANE::GameUI::Global::Managers::UISoundManager::SetListener({});
    ORVANE::GameUI::Central::CentralPanelManager::SetListener({});
    Engine::Shutdown();
    return 0;
}

} // namespace

// Defined in UiWidgetsCommand.cpp, outside its unnamed namespace so that they can be linked from
// here. The signatures must stay the same in both places.
CommandRun AddUiSliderCommand(CLI::App& ui, const GameOptions& options);
CommandRun AddUiScrollCommand(CLI::App& ui, const GameOptions& options);

CommandRun AddUiCommand(CLI::App& parent, const GameOptions& options) {
    auto* ui = parent.add_subcommand("ui", "Run the shared screen machinery headless and print what it does");
    // Exactly one subcommand must be given; the last return of the closure below relies on it.
    ui->require_subcommand(1);
    // The parser writes into these objects after this function has returned. Shared ownership
    // keeps them alive, and the returned closure reads the same objects the parser filled.
    auto screen = std::make_shared<std::string>();
    auto component = std::make_shared<std::string>();
    auto* layout = ui->add_subcommand("layout", "Build one layout component at a screen size, print its result");
    layout->add_option("--screen", *screen, "The screen size in pixels, WIDTHxHEIGHT")->required();
    layout->add_option("--component", *component, "The component as JSON: {\"type\": NAME, field: value ...}")
        ->required();
    auto transition = std::make_shared<TransitionRequest>();
    auto* change = ui->add_subcommand("transition", "Run a scene change headless and print what is heard and seen");
    change->add_option("--from", transition->from, "The scene it starts from, NAME[:STATE]")->required();
    change->add_option("--to", transition->to, "The scene asked for, NAME[:STATE]")->required();
    change->add_option("--type", transition->type, "Loading, ColorBlack or ColorWhite")->required();
    change->add_option("--seconds", transition->seconds, "How long to run after the request (default 5)");
    // Each of these adds its own subcommand to `ui` and returns what runs it. The names they
    // register, "slider" and "scroll", have to match the ones tested below.
    CommandRun runSlider = AddUiSliderCommand(*ui, options);
    CommandRun runScroll = AddUiScrollCommand(*ui, options);
    // `options` is captured by reference and read only when the command runs, so the caller's
    // object must live until then.
    return [&options, ui, screen, component, transition, runSlider, runScroll] {
        if (ui->got_subcommand("slider")) {
            return runSlider();
        }
        if (ui->got_subcommand("scroll")) {
            return runScroll();
        }
        if (ui->got_subcommand("transition")) {
            return RunTransition(options, *transition);
        }
        // With exactly one subcommand required and the other three ruled out, only layout remains.
        return RunLayout(options, *screen, *component);
    };
}

} // namespace ORVANE::App

// `orvane ui slider` and `orvane ui scroll`: the settings sliders and the list scroll index run on their real
// components in a headless scene, printing what a write makes of them.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "engine/core/GameObject.h"
#include "engine/host/Boot.h"
#include "engine/host/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "ui/components/SliderExtended.h"
#include "ui/components/SliderParamB.h"
#include "ui/components/UIScrollGetter.h"

namespace ORVANE::App {
namespace {

using nlohmann::ordered_json;
using namespace ORVANE::GameUI::Global::Components;
using Engine::UI::UINode;

// The whole text has to be one number: "2.5x" stops at the 'x' and is refused, as are an empty
// text, a leading '+' and leading spaces. `what` names the option for the message.
float ParseFloat(const std::string& text, const std::string& what) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        throw std::runtime_error(what + " must be a number (got \"" + text + "\")");
    }
    return value;
}

// A JSON number with the float's shortest digits (2.4, not 2.4000000953674316), or null for what JSON cannot hold
// (NaN, infinities).
ordered_json Number(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    // The shortest digits that identify the float are read back as a double. That way the JSON
    // writer, which works in doubles, prints 2.4 and not the widened float. Should the digits not
    // fit the buffer, the widened float is used instead.
    return error == std::errc() ? ordered_json(std::strtod(std::string(digits, end).c_str(), nullptr))
                                : ordered_json(value);
}

// Runs `build` as the scene "UIWidgets" on a headless host; the scene's own frame has run when it returns.
void RunScene(Engine::HeadlessHost& host, const std::function<void()>& build) {
    // The builder runs before this function returns, so callers may capture their locals by
    // reference and use the pointers it fills as soon as the call is over.
    Engine::SceneManager::Register("UIWidgets", build);
    Engine::SceneManager::LoadScene("UIWidgets");
    host.Step();
}

// Adds a component whose fields must be in place before it starts. The object is inactive while
// the component is added and `setup` fills it, so what the component does on activation sees the
// finished values. The returned pointer belongs to the object and must not be used after the
// engine shuts down.
template <class T, class Setup> T* AddSetUp(Engine::GameObject* object, Setup setup) {
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    setup(*component);
    object->SetActive(true);
    return component;
}

// Holds the arguments of both kinds of slider: `mode` with `range`, or `param` with `marks`.
// `write` stays text because it is a number for the first kind and a mark index for the second.
struct SliderArgs {
    std::string mode;
    std::string range;
    std::string param;
    int marks = 0;
    std::string write;
};

SliderExtended::SliderMode ParseMode(const std::string& text) {
    using Mode = SliderExtended::SliderMode;
    const std::pair<const char*, Mode> modes[] = {
        {"Percent", Mode::Percent}, {"Int", Mode::Int}, {"TwoPoints", Mode::TwoPoints},
        {"Offset", Mode::Offset},   {"DSP", Mode::DSP}, {"NoteSpeed", Mode::NoteSpeed}};
    for (const auto& [name, mode] : modes) {
        if (text == name) {
            return mode;
        }
    }
    throw std::runtime_error("--mode must be Percent, Int, TwoPoints, Offset, DSP or NoteSpeed (got \"" + text + "\")");
}

Engine::Vector2 ParseRange(const std::string& text) {
    // Split at the first comma, so "0,5,6" leaves "5,6" as the maximum, which ParseFloat refuses.
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        throw std::runtime_error("--range must be MIN,MAX (got \"" + text + "\")");
    }
    return {ParseFloat(text.substr(0, comma), "--range MIN"), ParseFloat(text.substr(comma + 1), "--range MAX")};
}

int RunSlider(const GameOptions& options, const SliderArgs& args) {
    const bool param = !args.param.empty();
    // True when both options are given or neither is. With --param alone the test is true == false
    // and the run goes on; with both it is true == true, and with neither false == false, so both
    // of those throw.
    if (param == !args.mode.empty()) {
        throw std::runtime_error("give either --mode (a value slider) or --param (a slider of marks)");
    }
    // Stays empty for a slider of marks. It is dereferenced only in the scene branch where `param`
    // is false, and there ParseMode has filled it.
    std::optional<SliderExtended::SliderMode> mode;
    Engine::Vector2 range;
    SliderParamB::SliderParamMode paramMode = SliderParamB::SliderParamMode::FrameRate;
    unsigned int index = 0;
    float value = 0.0f;
    // All arguments are checked before the engine boots, so a bad one throws with nothing to shut
    // down.
    if (param) {
        if (args.param == "DspBuffer") {
            paramMode = SliderParamB::SliderParamMode::DspBuffer;
        } else if (args.param != "FrameRate") {
            throw std::runtime_error("--param must be FrameRate or DspBuffer (got \"" + args.param + "\")");
        }
        if (args.marks < 0 || args.marks > 64) {
            throw std::runtime_error("--marks must be 0 to 64");
        }
        // Read as a signed int and refused when negative, so the later conversion to unsigned
        // cannot change the number. The index is not compared with --marks here; what one past the
        // last mark does is left to SliderParamB.
        int i = -1;
        const char* end = args.write.data() + args.write.size();
        const auto [stop, error] = std::from_chars(args.write.data(), end, i);
        if (args.write.empty() || error != std::errc() || stop != end || i < 0) {
            throw std::runtime_error("--write must be a mark index, 0 or more (got \"" + args.write + "\")");
        }
        index = static_cast<unsigned int>(i);
    } else {
        mode = ParseMode(args.mode);
        if (args.range.empty()) {
            throw std::runtime_error("--range MIN,MAX is needed with --mode");
        }
        range = ParseRange(args.range);
        value = ParseFloat(args.write, "--write");
    }

    Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
    Engine::HeadlessHost host;
    // The scene builder fills these pointers. They are valid from the end of RunScene until
    // Engine::Shutdown, and only one of `extended` and `marks` is set.
    Engine::UI::Slider* slider = nullptr;
    Engine::UI::Text* text = nullptr;
    SliderExtended* extended = nullptr;
    SliderParamB* marks = nullptr;
    RunScene(host, [&] {
        // The child names given here are the ones looked up below with Find, so a name has to be
        // changed in both places.
        UINode row =
            UINode::Empty("Setting").Size({1200, 96}).Add(UINode::Slider("Slider")).Add(UINode::Label("Number", ""));
        for (int i = 0; i < args.marks; ++i) {
            row.Add(UINode::Image("Mark" + std::to_string(i)).Size({48, 48}));
        }
        Engine::GameObject* object =
            UINode::Canvas("Canvas").Add(row).Build(nullptr)->transform()->Find("Setting")->gameObject();
        slider = object->transform()->Find("Slider")->gameObject()->GetComponent<Engine::UI::Slider>();
        text = object->transform()->Find("Number")->gameObject()->GetComponent<Engine::UI::Text>();
        if (param) {
            marks = AddSetUp<SliderParamB>(object, [&](SliderParamB& s) {
                s.target = slider;
                s.numberText = text;
                s.sliderMode = paramMode;
                s.paramDistance = {-500, 500};
                // The marks are added in index order, so position i of the list is the object
                // "Mark" followed by i, and a written index of 2 refers to Mark2.
                for (int i = 0; i < args.marks; ++i) {
                    s.paramsList.push_back(object->transform()
                                               ->Find("Mark" + std::to_string(i))
                                               ->gameObject()
                                               ->GetComponent<Engine::RectTransform>());
                }
            });
        } else {
            extended = AddSetUp<SliderExtended>(object, [&](SliderExtended& s) {
                s.target = slider;
                s.numberText = text;
                s.sliderMode = *mode;
                s.valueRange = range;
            });
        }
    });
    ordered_json out;
    // `marks` is set only in the --param branch of the builder, so it also tells which kind of
    // slider was made.
    if (marks != nullptr) {
        // No frame runs between the write and the readings, so the output shows what
        // SetCurrentValue itself did to the value, the slider's position and the text.
        marks->SetCurrentValue(index);
        out = {
            {"value", marks->CurrentValue()}, {"position", Number(slider->normalizedValue())}, {"text", text->text()}};
    } else {
        extended->SetCurrentValue(value);
        out = {{"value", Number(extended->CurrentValue())},
               {"position", Number(slider->normalizedValue())},
               {"text", text->text()}};
    }
    // `out` already holds copies of everything read, so the scene can go before the line is
    // printed.
    Engine::Shutdown();
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

int RunScroll(const GameOptions& options, int length, const std::vector<std::string>& writes) {
    if (length < 0) {
        throw std::runtime_error("--length must be 0 or more");
    }
    // Every write is parsed before the first one is applied, so one bad value stops the command
    // before it prints any line.
    std::vector<float> values;
    for (const std::string& write : writes) {
        // NaN is a write the index ignores; let it through so that it can be seen to be.
        values.push_back(write == "NaN" || write == "nan" ? std::nanf("") : ParseFloat(write, "--write"));
    }
    Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
    Engine::HeadlessHost host;
    UIScrollGetter* getter = nullptr;
    // Declared outside the builder because the listener refers to it for as long as the scene
    // lives. It collects the indexes reported during one write.
    std::vector<int> events;
    RunScene(host, [&] {
        getter = UINode::Empty("List").Build(nullptr)->AddComponent<UIScrollGetter>();
        // The default getter (no drag), so the index moves only by the writes.
        getter->_totalLength = length;
        getter->IntegerChanged.Add([&events](int index) { events.push_back(index); });
    });
    for (size_t i = 0; i < values.size(); ++i) {
        // Cleared before each write so that a line lists only the changes its own write caused. On
        // the first pass this also drops whatever was reported while the scene started.
        events.clear();
        // The same getter takes all the writes, so each one starts from the index the previous one
        // left, and their order affects which events are raised.
        getter->SetScrollIndex(values[i]);
        const ordered_json line = {{"write", Number(values[i])},
                                   {"scrollIndex", Number(getter->ScrollIndex())},
                                   {"nowIndex", getter->NowIndex()},
                                   {"events", events}};
        std::printf("%s\n", line.dump().c_str());
    }
    Engine::Shutdown();
    return 0;
}

} // namespace

// Neither --mode nor --param is marked as required, because which one is needed depends on the
// other; RunSlider checks the combination. The arguments are shared between the parser, which
// fills them later, and the returned closure, which reads them.
CommandRun AddUiSliderCommand(CLI::App& ui, const GameOptions& options) {
    auto args = std::make_shared<SliderArgs>();
    auto* slider = ui.add_subcommand("slider", "Write a settings slider's value, print what it reads back and shows");
    slider->add_option("--mode", args->mode, "Value slider: Percent, Int, TwoPoints, Offset, DSP or NoteSpeed");
    slider->add_option("--range", args->range, "The value slider's range, MIN,MAX");
    slider->add_option("--param", args->param, "Slider of marks: FrameRate or DspBuffer");
    slider->add_option("--marks", args->marks, "How many marks the slider of marks has");
    slider->add_option("--write", args->write, "The value (or mark index) to write")->required();
    return [&options, args] { return RunSlider(options, *args); };
}

CommandRun AddUiScrollCommand(CLI::App& ui, const GameOptions& options) {
    auto length = std::make_shared<int>(0);
    auto writes = std::make_shared<std::vector<std::string>>();
    auto* scroll = ui.add_subcommand("scroll", "Write a list's scroll index in order, print a line per write");
    scroll->add_option("--length", *length, "Items in the list")->required();
    // An option backed by a vector could take several values after one flag. Turning extra
    // arguments off gives each --write exactly one, so `--write 1 --write 2.5` yields two writes
    // in that order.
    scroll->add_option("--write", *writes, "A position in items; give it again for more writes")
        ->required()
        ->allow_extra_args(false);
    return [&options, length, writes] { return RunScroll(options, *length, *writes); };
}

} // namespace ORVANE::App

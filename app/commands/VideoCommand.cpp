// `orvane video probe|frame|play FILE`: what the engine's video player makes of a clip, for content authors and tests.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/AppCommands.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/host/Boot.h"
#include "engine/host/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/MainThread.h"
#include "engine/time/Time.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

namespace ORVANE::App {
namespace {

// What a video subcommand was asked for.
struct VideoOptions {
    std::string file;
    long index = 0;
    std::string png;
    bool loop = false;
    double speed = 1;
    long startFrame = 0;
    // Below zero means not given; Play then works the time out from the clip's length, the speed
    // and looping.
    double seconds = -1;
};

// The default scale keeps four decimals, so 1/30 prints as 0.0333.
double Rounded(double value, double scale = 1e4) {
    return std::round(value * scale) / scale;
}

// Writes each object on a line of its own and flushes, so a program reading through a pipe gets an
// event when it happens and not when the buffer fills.
void Print(const nlohmann::ordered_json& json) {
    std::printf("%s\n", json.dump().c_str());
    std::fflush(stdout);
}

int Probe(const VideoOptions& options) {
    Engine::VideoInfo info = Engine::VideoDecoder::Probe(options.file);
    nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
    for (const auto& track : info.audioTracks) {
        tracks.push_back({{"channels", track.channels}, {"sampleRate", track.sampleRate}});
    }
    Print({{"width", info.width},
           {"height", info.height},
           {"frameRate", Rounded(info.frameRate)},
           {"frameCount", info.frameCount},
           {"length", Rounded(info.length())},
           {"audioTracks", tracks}});
    return 0;
}

// Decodes one picture without booting the engine. Failures leave as exceptions, before anything is
// printed.
int Frame(const VideoOptions& options) {
    Engine::VideoDecoder decoder(options.file);
    const Engine::VideoInfo& info = decoder.info();
    // Valid indexes run from 0 to frameCount - 1: a clip of 90 frames takes 89 and refuses 90. A
    // clip without frames refuses every index.
    if (options.index < 0 || options.index >= info.frameCount) {
        throw std::runtime_error("--index " + std::to_string(options.index) + " is outside the clip's " +
                                 std::to_string(info.frameCount) + " frames");
    }
    std::vector<uint8_t> rgba;
    if (!decoder.Read(options.index, rgba)) {
        throw std::runtime_error("frame " + std::to_string(options.index) + " cannot be decoded");
    }
    // One sum per channel: the bytes lie as R, G, B, A, so i % 4 picks the channel, and byte 6
    // adds to the blue of the second pixel.
    double sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < rgba.size(); ++i) {
        sum[i % 4] += rgba[i];
    }
    const double pixels = static_cast<double>(rgba.size() / 4);
    nlohmann::ordered_json mean = nlohmann::ordered_json::array();
    for (double s : sum) {
        mean.push_back(static_cast<int>(std::lround(s / pixels)));
    }
    if (!options.png.empty()) {
        // The pixel buffer is moved away here, so the mean has to be worked out before this point.
        Engine::Texture2D picture(info.width, info.height, std::move(rgba));
        if (!Engine::ScreenCapture::SavePNG(picture, options.png)) {
            throw std::runtime_error("cannot write " + options.png);
        }
    }
    Print({{"index", options.index},
           {"time", Rounded(static_cast<double>(options.index) / info.frameRate)},
           {"mean", mean}});
    return 0;
}

// Plays the clip on the headless host, pictures decoded, and prints the player's events as they come.
int Play(const GameOptions& game, const VideoOptions& options) {
    // Written as a negated >= because NaN fails that test and is so refused along with negative
    // speeds; isfinite refuses infinity. Zero passes.
    if (!(options.speed >= 0) || !std::isfinite(options.speed)) {
        throw std::runtime_error("--speed must be 0 or more");
    }
    if (options.startFrame < 0) {
        throw std::runtime_error("--start-frame must be 0 or more");
    }
    Engine::Boot(game.ForBoot(Engine::BootMode::Tool));
    Engine::MainThread::SetCurrentAsMain();
    Engine::Config::Set(Engine::VideoPlayer::kDecodeHeadlessSetting, "true");
    Engine::AudioSettings::UseManualDevice(true);
    Engine::Debug::SetEchoToStderr(true);
    auto clip = Engine::VideoClip::FromFile(options.file);
    // Without --seconds: the whole pass (two when looping) and a little more.
    const double seconds = options.seconds >= 0
                               ? options.seconds
                               : clip->length() / std::max(options.speed, 0.1) * (options.loop ? 2 : 1) + 0.5;

    Engine::HeadlessHost host;
    Engine::VideoPlayer* player = nullptr;
    // The builder fills the local pointer by reference, so it may only run while Play is on the
    // stack.
    Engine::SceneManager::Register("VideoPlay", [&player] {
        player = Engine::GameObject::Create("Video")->AddComponent<Engine::VideoPlayer>();
        // Playback must wait for the handlers and settings below; the explicit Play call starts
        // it.
        player->SetPlayOnAwake(false);
    });
    Engine::SceneManager::LoadScene("VideoPlay");
    host.Step();
    if (player == nullptr) {
        throw std::runtime_error("the player could not be made");
    }
    double startTime = 0;
    std::string failure;
    bool ended = false;
    // Builds the part shared by the player's events. It captures by reference, so t follows the
    // startTime set just before Play, and frame is the player's at the moment of the event.
    auto line = [&](const char* event) {
        return nlohmann::ordered_json{
            {"t", Rounded(Engine::Time::timeAsDouble() - startTime)}, {"event", event}, {"frame", player->frame()}};
    };
    player->prepareCompleted += [&](Engine::VideoPlayer&) { Print(line("prepareCompleted")); };
    player->started += [&](Engine::VideoPlayer&) { Print(line("started")); };
    player->loopPointReached += [&](Engine::VideoPlayer&) {
        Print(line("loopPointReached"));
        // Without looping, the first end of the clip ends the run; with it, only the time limit or
        // an error does.
        ended = !options.loop;
    };
    player->errorReceived += [&](Engine::VideoPlayer&, const std::string& message) {
        nlohmann::ordered_json json = line("errorReceived");
        json["message"] = message;
        Print(json);
        failure = message;
    };
    // The handlers are attached first, so that an event raised as early as this call is printed
    // too.
    player->SetClip(clip);
    player->SetLooping(options.loop);
    player->SetPlaybackSpeed(static_cast<float>(options.speed));
    player->SetFrame(options.startFrame);
    startTime = Engine::Time::timeAsDouble();
    player->Play();
    // The small tolerance absorbs rounding in summed frame times: with a limit of 0.5, an elapsed
    // 0.4999999999 counts as reached and costs no extra step.
    while (Engine::Time::timeAsDouble() - startTime < seconds - 1e-9 && failure.empty() && !ended) {
        host.Step();
    }
    // Printed after a failure as well, and before Shutdown, as it still reads the player.
    Print({{"event", "exit"}, {"isPlaying", player->isPlaying()}, {"frame", player->frame()}});
    Engine::Shutdown();
    if (!failure.empty()) {
        std::fprintf(stderr, "orvane video play: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// CLI11 writes parsed values into the bound fields later, so values is shared with the returned
// callable, which keeps it alive. The game options are held by reference and must outlive the
// callable. The three FILE options can write one field, as exactly one subcommand is parsed.
CommandRun AddVideoCommand(CLI::App& parent, const GameOptions& options) {
    CLI::App* video = parent.add_subcommand("video", "Probe, decode or play video clips");
    video->require_subcommand(1)->fallthrough();
    auto values = std::make_shared<VideoOptions>();
    CLI::App* probe = video->add_subcommand("probe", "Print the clip's size, frame rate, frames and sound tracks");
    probe->add_option("FILE", values->file, "The clip (.webm, .mp4)")->required();
    CLI::App* frame = video->add_subcommand("frame", "Decode one frame and print its mean colour");
    frame->add_option("FILE", values->file, "The clip (.webm, .mp4)")->required();
    frame->add_option("--index", values->index, "The frame, from 0")->required();
    frame->add_option("--png", values->png, "Also save the frame as a PNG file");
    CLI::App* play = video->add_subcommand("play", "Play the clip headless, pictures decoded, printing its events");
    play->add_option("FILE", values->file, "The clip (.webm, .mp4)")->required();
    play->add_flag("--loop", values->loop, "Play it looping");
    play->add_option("--speed", values->speed, "Playback speed (default 1)");
    play->add_option("--start-frame", values->startFrame, "The frame playback starts at (default 0)");
    play->add_option("--seconds", values->seconds,
                     "Game seconds to play (default: the pass, two when looping, and half a second)");

    for (CLI::App* command : {probe, frame, play}) {
        command->fallthrough();
    }
    return std::function<int()>([&options, values, probe, frame, play]() -> int {
        if (probe->parsed()) {
            return Probe(*values);
        }
        if (frame->parsed()) {
            return Frame(*values);
        }
        if (play->parsed()) {
            return Play(options, *values);
        }
        return 2;
    });
}

} // namespace ORVANE::App

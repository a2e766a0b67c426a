// orvane_songsynth: makes the song of a level from its chart: drums and chords at the chart's tempo, a bass line,
// and a plucked tone on every note of the chart, so that each note is heard where it is to be hit. Writes the full
// song and a preview clip of the densest part as mono Ogg Vorbis through libsndfile. Deterministic: the noise of the
// drums comes from the given seed.
//
//     orvane_songsynth CHART MUSIC.ogg PREVIEW.ogg SEED KEY
//     orvane_songsynth --pack CONTENT_DIR     (every level of PackPlan.h, from its hardest chart, and the pause
//                                              screen's looping music "Sounds/Gameplay_PauseLoop")
//
// KEY is the root of the chord progression in semitones above A. The song lasts from the chart's start to a bar
// after its last note, at least 60 and at most 120 seconds.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/chart/ChartUtility.h"
#include "tools/content/PackPlan.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct HitNote {
    double time;
    double hold;
    int lane;
    int type;
};

double Frequency(double semitonesAboveA4) {
    return 440.0 * std::pow(2.0, semitonesAboveA4 / 12.0);
}

class Mix {
public:
    explicit Mix(double seconds) : _samples(static_cast<std::size_t>(seconds * kRate) + 1, 0.0f) {}

    std::size_t size() const { return _samples.size(); }
    std::vector<float>& samples() { return _samples; }

    template <class Voice> void Add(double start, double length, Voice voice) {
        const auto first = static_cast<long>(std::lround(start * kRate));
        const auto count = static_cast<long>(std::lround(length * kRate));
        for (long i = 0; i < count; ++i) {
            const long at = first + i;
            if (at < 0 || at >= static_cast<long>(_samples.size())) {
                continue;
            }
            _samples[static_cast<std::size_t>(at)] += static_cast<float>(voice(static_cast<double>(i) / kRate));
        }
    }

private:
    std::vector<float> _samples;
};

void Kick(Mix& mix, double at, double gain) {
    mix.Add(at, 0.35, [gain](double t) {
        const double phase = 2 * kPi * (45.0 * t + 75.0 * (1 - std::exp(-t * 30)) / 30.0);
        return gain * std::sin(phase) * std::exp(-t * 9);
    });
}

void Snare(Mix& mix, double at, double gain, std::mt19937& rng) {
    std::vector<float> noise(static_cast<std::size_t>(0.22 * kRate) + 2);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    float previous = 0;
    for (float& v : noise) {
        const float w = white(rng);
        v = w - previous * 0.6f; // brighter than white
        previous = w;
    }
    mix.Add(at, 0.22, [gain, &noise](double t) {
        const auto i = static_cast<std::size_t>(t * kRate);
        return gain * (0.6 * noise[i] * std::exp(-t * 18) + 0.4 * std::sin(2 * kPi * 185 * t) * std::exp(-t * 25));
    });
}

void Hat(Mix& mix, double at, double gain, std::mt19937& rng) {
    std::vector<float> noise(static_cast<std::size_t>(0.06 * kRate) + 2);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    float previous = 0;
    for (float& v : noise) {
        const float w = white(rng);
        v = w - previous; // a first difference: high frequencies only
        previous = w;
    }
    mix.Add(at, 0.06, [gain, &noise](double t) {
        return gain * 0.5 * noise[static_cast<std::size_t>(t * kRate)] * std::exp(-t * 70);
    });
}

// A soft pad of a few harmonics, faded in and out over the chord.
void Pad(Mix& mix, double at, double length, const std::vector<double>& pitches, double gain) {
    mix.Add(at, length, [=](double t) {
        const double envelope = std::min(1.0, t / 0.25) * std::min(1.0, (length - t) / 0.3);
        double v = 0;
        for (const double p : pitches) {
            const double f = Frequency(p);
            for (int h = 1; h <= 4; ++h) {
                v += std::sin(2 * kPi * f * h * t * (1 + 0.002 * h)) / (h * h * 1.5);
            }
        }
        return gain * envelope * v / static_cast<double>(pitches.size());
    });
}

void Bass(Mix& mix, double at, double length, double pitch, double gain) {
    mix.Add(at, length, [=](double t) {
        const double f = Frequency(pitch);
        const double envelope = std::exp(-t * 3) * std::min(1.0, (length - t) / 0.05);
        return gain * envelope * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t));
    });
}

// The tone of one note: a bright pluck, sustained for the length of a hold.
void Pluck(Mix& mix, double at, double hold, double pitch, double gain) {
    const double length = std::max(0.35, hold + 0.3);
    mix.Add(at, length, [=](double t) {
        const double f = Frequency(pitch);
        const double decay =
            hold > 0 && t < hold ? std::exp(-t * 1.2) : std::exp(-(t - hold) * 10) * std::exp(-hold * 1.2);
        const double attack = std::min(1.0, t / 0.003);
        return gain * attack * decay *
               (std::sin(2 * kPi * f * t) + 0.45 * std::sin(4 * kPi * f * t) + 0.2 * std::sin(6 * kPi * f * t) +
                0.1 * std::sin(2 * kPi * f * 3.01 * t) * std::exp(-t * 20));
    });
}

std::uint32_t OggCrc(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// libsndfile draws the Ogg stream's serial number from the clock; every page gets a fixed one instead (and its
// checksum again), so the same song always gives the same file.
void FixSerial(const std::string& path, std::uint32_t serial) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) {
            throw std::runtime_error("unexpected Ogg page in " + path);
        }
        const std::size_t segments = bytes[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t k = 0; k < segments; ++k) {
            size += bytes[at + 27 + k];
        }
        if (at + size > bytes.size()) {
            throw std::runtime_error("truncated Ogg page in " + path);
        }
        for (int k = 0; k < 4; ++k) {
            bytes[at + 14 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(serial >> (8 * k));
            bytes[at + 22 + static_cast<std::size_t>(k)] = 0;
        }
        const std::uint32_t crc = OggCrc(&bytes[at], size);
        for (int k = 0; k < 4; ++k) {
            bytes[at + 22 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(crc >> (8 * k));
        }
        at += size;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteOgg(const std::string& path, const float* samples, std::size_t count, double quality, std::uint32_t serial) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // Written in blocks: the Vorbis encoder is fed as a stream would feed it.
    std::size_t written = 0;
    while (written < count) {
        const std::size_t block = std::min<std::size_t>(4096, count - written);
        if (sf_writef_float(file, samples + written, static_cast<sf_count_t>(block)) !=
            static_cast<sf_count_t>(block)) {
            break;
        }
        written += block;
    }
    sf_close(file);
    if (written != count) {
        throw std::runtime_error("cannot write all of " + path);
    }
    FixSerial(path, serial);
}

void Synthesize(const std::string& chartFile, const std::string& musicFile, const std::string& previewFile,
                unsigned seed, int key) {
    {
        std::ifstream in(chartFile, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Read as written: no player offset, note speed or highlighting.
        const auto chart = ORVANE::Utils::ChartUtility::Read(text, {}).Chart;
        if (!chart || !chart->BpmGroups || chart->BpmGroups->empty()) {
            throw std::runtime_error("cannot read the chart " + chartFile);
        }
        const double bpm = (*chart->BpmGroups)[0]->TargetBpm;
        const double beat = 60.0 / bpm;
        const double bar = beat * 4;
        std::vector<HitNote> notes;
        for (std::size_t lane = 0; lane < chart->Tracks->size(); ++lane) {
            for (const auto& note : *(*chart->Tracks)[lane]->Notes) {
                notes.push_back({note->HitTime, note->HoldTime, static_cast<int>(lane), static_cast<int>(note->Type)});
            }
        }
        std::sort(notes.begin(), notes.end(), [](const HitNote& a, const HitNote& b) { return a.time < b.time; });
        double last = 0;
        for (const HitNote& n : notes) {
            last = std::max(last, n.time + n.hold);
        }
        int bars = static_cast<int>(std::ceil((last + bar) / bar));
        while (bars * bar < 60.0) {
            ++bars;
        }
        while (bars * bar > 120.0) {
            --bars;
        }
        const double length = bars * bar;

        std::mt19937 rng(seed);
        Mix mix(length + 1.0);

        // Notes per bar tell the sections apart: a busy bar gets the full kit.
        std::vector<int> density(static_cast<std::size_t>(bars) + 1, 0);
        for (const HitNote& n : notes) {
            const auto b = static_cast<std::size_t>(std::max(0.0, n.time / bar));
            if (b < density.size()) {
                ++density[b];
            }
        }
        const int busiest = *std::max_element(density.begin(), density.end());

        // i - VI - III - VII in minor, one chord a bar, as semitones above the root (A3 = -12).
        const int progression[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
        const int scale[7] = {0, 2, 3, 5, 7, 8, 10};
        for (int b = 0; b < bars; ++b) {
            const double at = b * bar;
            const double energy = busiest > 0 ? static_cast<double>(density[static_cast<std::size_t>(b)]) / busiest : 0;
            const auto& chord = progression[b % 4];
            std::vector<double> pitches;
            for (const int p : chord) {
                pitches.push_back(key + p - 12);
            }
            Pad(mix, at, bar + 0.05, pitches, 0.12 + 0.05 * energy);
            for (int q = 0; q < 4; ++q) {
                const double t = at + q * beat;
                if (b < bars - 1 || q == 0) {
                    Bass(mix, t, beat * 0.9, key + chord[0] - 24, 0.22);
                }
                if (b == 0 && q < 2) {
                    continue; // a quiet first half bar
                }
                if (q % 2 == 0 || energy > 0.6) {
                    Kick(mix, t, 0.55);
                }
                if (q % 2 == 1 && energy > 0.1) {
                    Snare(mix, t, 0.28, rng);
                }
                if (energy > 0.25) {
                    Hat(mix, t + beat / 2, 0.18, rng);
                }
                if (energy > 0.7) {
                    Hat(mix, t, 0.12, rng);
                }
            }
        }
        // Every note: a tone of the bar's chord, higher on the lanes to the right.
        for (const HitNote& n : notes) {
            const int b = static_cast<int>(std::floor(std::max(0.0, n.time) / bar));
            const int root = progression[b % 4][0];
            const int degree = n.lane * 2 + (n.type == 2 ? 1 : 0);
            const int pitch = key + root + scale[degree % 7] + 12 * (degree / 7);
            Pluck(mix, n.time, n.hold, pitch, n.type == 1 ? 0.16 : 0.24);
        }

        auto& samples = mix.samples();
        samples.resize(static_cast<std::size_t>(length * kRate));
        float peak = 0;
        for (const float v : samples) {
            peak = std::max(peak, std::fabs(v));
        }
        const float gain = peak > 0 ? 0.89f / peak : 1.0f;
        for (float& v : samples) {
            v = std::tanh(v * gain * 1.1f) / std::tanh(1.1f);
        }
        // The last second fades out.
        for (std::size_t i = 0; i < static_cast<std::size_t>(kRate); ++i) {
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / kRate;
        }
        WriteOgg(musicFile, samples.data(), samples.size(), 0.05, seed);

        // The preview: 15 seconds from the first of the busiest bars, faded in and out.
        const auto busiestBar =
            static_cast<std::size_t>(std::distance(density.begin(), std::max_element(density.begin(), density.end())));
        const auto begin = std::min(static_cast<std::size_t>(busiestBar * bar * kRate), samples.size() - 15 * kRate);
        std::vector<float> preview(samples.begin() + static_cast<long>(begin),
                                   samples.begin() + static_cast<long>(begin + 15 * kRate));
        for (std::size_t i = 0; i < preview.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            preview[i] *= static_cast<float>(std::min({1.0, t / 1.0, (15.0 - t) / 2.0}));
        }
        WriteOgg(previewFile, preview.data(), preview.size(), 0.05, seed + 1);
        std::printf("%s: %.1f s at %.0f BPM, %zu notes\n", musicFile.c_str(), length, bpm, notes.size());
    }
}

// The pause screen's music: four soft chords of eight seconds in all, each partial a whole number of cycles long and
// each chord under a cosine-squared window that overlaps its neighbours (the windows sum to one), so the clip loops
// without a seam.
void PauseMusic(const std::string& file) {
    constexpr double kLoop = 8.0;
    const double chords[4][3] = {
        {220.0, 261.625, 329.625}, {174.625, 220.0, 261.625}, {130.875, 164.875, 196.0}, {196.0, 246.875, 293.625}};
    const auto count = static_cast<std::size_t>(kLoop * kRate);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            // Window k peaks at 2k + 1 s and spans 4 s, wrapping round the loop.
            const double d = std::fmod(t - (2.0 * k + 1.0) + 1.5 * kLoop, kLoop) - kLoop / 2;
            const double w = std::fabs(d) < 2.0 ? std::cos(kPi * d / 4.0) : 0.0;
            for (const double hz : chords[k]) {
                // Multiples of 1/8 Hz: whole cycles in the loop.
                v += w * w * (std::sin(2 * kPi * hz * t) + 0.2 * std::sin(2 * kPi * 2 * hz * t));
            }
        }
        samples[i] = static_cast<float>(0.07 * v);
    }
    WriteOgg(file, samples.data(), samples.size(), 0.3, 7301u);
    std::printf("%s: %.1f s loop\n", file.c_str(), kLoop);
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--pack") {
            std::vector<ORVANE::Tools::LevelPlan> levels = ORVANE::Tools::PackLevels();
            levels.push_back(ORVANE::Tools::TutorialLevel());
            for (const auto& plan : levels) {
                const std::string folder = std::string(argv[2]) + "/Levels/" + plan.folder + "/" + plan.identifier;
                const std::string chart = folder + "/Chart_" + plan.difficulties.back().abbr + ".txt";
                Synthesize(chart, folder + "/Music.ogg", folder + "/Music_Preview.ogg", plan.seed, plan.key);
            }
            PauseMusic(std::string(argv[2]) + "/Sounds/Gameplay_PauseLoop.ogg");
            return 0;
        }
        if (argc != 6) {
            std::fprintf(stderr, "usage: orvane_songsynth CHART MUSIC.ogg PREVIEW.ogg SEED KEY\n"
                                 "       orvane_songsynth --pack CONTENT_DIR\n");
            return 2;
        }
        Synthesize(argv[1], argv[2], argv[3], static_cast<unsigned>(std::stoul(argv[4])), std::stoi(argv[5]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane_songsynth: %s\n", e.what());
        return 1;
    }
    return 0;
}

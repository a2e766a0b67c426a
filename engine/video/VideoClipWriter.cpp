/*
 * Turns RGBA pictures and an optional float sound track into a WebM file through FFmpeg's encoders
 * and muxer. The constructor opens the encoders, creates the streams, writes the header and
 * allocates one picture buffer, which every later picture reuses. The sound is then stored whole,
 * and each picture first pushes the stretch of sound that plays under it, then itself, and drains
 * both encoders into the muxer. The picture and sound counters in the shared state double as
 * timestamps, so they must advance in step with what is sent. Finishing sends the leftover sound,
 * flushes both encoders and writes the trailer, in that order.
 */
#include "engine/video/VideoClipWriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/video/FFmpeg.h"

namespace Engine {

namespace {

[[noreturn]] void Fail(const std::string& what, int code) {
    throw std::runtime_error(what + ": " + FFmpeg::ErrorText(code));
}

// Runs also when the constructor throws, because the state member is destroyed even though the
// writer's destructor is not called.
struct OutputDeleter {
    void operator()(AVFormatContext* context) const {
        // The I/O handle is null before avio_open and again after Finish, since avio_closep clears
        // it, so the file is not closed twice.
        if (context->pb != nullptr) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};

// Studio-range BT.601, the conversion decoders assume for VP8: done here in integers rather than by libswscale, so
// the encoder's input never depends on which code path a machine's processor takes.
uint8_t Luma(int r, int g, int b) {
    // The weights add up to 220, the studio range: white gives (220 * 255 + 128) >> 8 = 219, plus
    // 16 is 235, and black gives 16. The 128 inside the shift rounds to nearest.
    return static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}
uint8_t ChromaU(int r, int g, int b) {
    // The weights cancel out for grey, which lands on 128. Pure blue gives 112 + 128 = 240 and
    // pure yellow -112 + 128 = 16, so the cast to a byte cannot wrap. The negative case relies on
    // the right shift rounding down.
    return static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
}
uint8_t ChromaV(int r, int g, int b) {
    return static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

} // namespace

struct VideoClipWriter::State {
    Settings settings;
    std::string name;
    std::unique_ptr<AVFormatContext, OutputDeleter> format;
    FFmpeg::Codec video;
    // Stays null without sound channels; SendSound, SetAudio and Finish test this to tell whether
    // there is a track.
    FFmpeg::Codec audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    // One picture buffer for the whole clip, allocated at the end of the constructor.
    FFmpeg::Frame picture{av_frame_alloc()};
    FFmpeg::Frame sound{av_frame_alloc()};
    FFmpeg::Packet packet{av_packet_alloc()};
    // Interleaved, so the sample of channel c in sound frame i is at i * channels + c.
    std::vector<float> samples;
    int64_t samplesSent = 0; // frames of sound given to the encoder
    // Pictures sent so far, which is also the timestamp of the next one.
    int64_t frames = 0;
    bool finished = false;

    // Writes what the encoder has ready (all of it when flushing).
    void Drain(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            int result = avcodec_receive_packet(codec, packet.get());
            // EAGAIN means the encoder wants more input first, EOF that a flush has given out
            // everything; both end the loop normally.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
                return;
            }
            if (result < 0) {
                Fail("cannot encode " + name, result);
            }
            // The encoder counts in its own time base, but writing the header may have changed the
            // stream's. With a millisecond stream at 30 pictures per second, picture 1 becomes 33.
            // Without this the clip would play at the wrong speed.
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so it can be
            // reused without an unref. It may hold packets back to order the two streams by time.
            result = av_interleaved_write_frame(format.get(), packet.get());
            if (result < 0) {
                Fail("cannot write " + name, result);
            }
        }
    }

    // Encodes the sound up to `untilFrame` (sound frames), in the encoder's frame size; the last piece may be short.
    void SendSound(int64_t untilFrame, bool last) {
        if (!audio) {
            return;
        }
        const int channels = settings.audioChannels;
        const int64_t total = static_cast<int64_t>(samples.size()) / channels;
        // Finish passes the number of floats, which for stereo is twice the number of sound
        // frames; the clamp makes that harmless.
        untilFrame = std::min(untilFrame, total);
        // An encoder that reports no fixed frame size gets pieces of 1024.
        const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
        while (samplesSent < untilFrame) {
            // The piece is measured against the whole track, not untilFrame, so sound may run
            // ahead by less than one piece. With pieces of 1024 and untilFrame 1600, two pieces go
            // out and samplesSent ends at 2048.
            int64_t count = std::min<int64_t>(size, total - samplesSent);
            // A short piece is held back until Finish, because encoders with a fixed frame size
            // accept one only as the last.
            if (count < size && !last) {
                return;
            }
            // The unref below clears these fields together with the buffer, so they are set again
            // for each piece, and before av_frame_get_buffer, which sizes the buffer from them.
            sound->nb_samples = static_cast<int>(count);
            sound->format = audio->sample_fmt;
            sound->sample_rate = audio->sample_rate;
            av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
            int result = av_frame_get_buffer(sound.get(), 0);
            if (result < 0) {
                Fail("cannot encode the sound of " + name, result);
            }
            for (int c = 0; c < channels; ++c) {
                // The encoder is opened with planar floats, so each channel has its own plane and
                // the interleaved samples are split here.
                auto* plane = reinterpret_cast<float*>(sound->extended_data[c]);
                for (int64_t i = 0; i < count; ++i) {
                    plane[i] = samples[static_cast<size_t>((samplesSent + i) * channels + c)];
                }
            }
            // The sound encoder's time base is one sample period, so the count of sound frames
            // sent serves as the timestamp.
            sound->pts = samplesSent;
            samplesSent += count;
            result = avcodec_send_frame(audio.get(), sound.get());
            av_frame_unref(sound.get());
            if (result < 0) {
                Fail("cannot encode the sound of " + name, result);
            }
            Drain(audio.get(), audioStream);
        }
    }
};

VideoClipWriter::VideoClipWriter(const std::filesystem::path& file, const Settings& settings)
    : _state(std::make_unique<State>()) {
    FFmpeg::QuietLog();
    State& s = *_state;
    s.settings = settings;
    s.name = file.string();
    // Sizes must be even because each chroma sample covers a block of 2 x 2 pixels.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0 ||
        settings.width > 4096 || settings.height > 4096) {
        throw std::runtime_error("a clip's pictures must have an even size up to 4096x4096");
    }
    if (settings.frameRate <= 0 || settings.audioChannels < 0 || settings.audioChannels > 2) {
        throw std::runtime_error("a clip needs a frame rate and 0, 1 or 2 sound channels");
    }
    AVFormatContext* context = nullptr;
    int result = avformat_alloc_output_context2(&context, nullptr, "webm", s.name.c_str());
    if (result < 0) {
        Fail("cannot make " + s.name, result);
    }
    // Owned from here on, so every later throw also frees the context and closes the file.
    s.format.reset(context);
    context->flags |= AVFMT_FLAG_BITEXACT;
    // Some containers keep the codec headers once in the file header; the encoders must be told so
    // before they are opened.
    const bool globalHeader = (context->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    const AVCodec* vp8 = avcodec_find_encoder_by_name("libvpx");
    if (vp8 == nullptr) {
        vp8 = avcodec_find_encoder(AV_CODEC_ID_VP8);
    }
    if (vp8 == nullptr) {
        throw std::runtime_error("this FFmpeg has no VP8 encoder");
    }
    s.video.reset(avcodec_alloc_context3(vp8));
    AVCodecContext* v = s.video.get();
    v->width = settings.width;
    v->height = settings.height;
    // With one picture period as the unit, a picture's timestamp is simply its number.
    v->time_base = AVRational{1, settings.frameRate};
    v->framerate = AVRational{settings.frameRate, 1};
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->bit_rate = settings.bitRate;
    // One key frame per second by default: at 30 pictures per second the interval is 30. The
    // minimum is set to the same value to keep the spacing regular.
    v->gop_size = settings.keyFrameInterval > 0 ? settings.keyFrameInterval : settings.frameRate;
    v->keyint_min = v->gop_size;
    v->qmin = 2;
    v->qmax = 56;
    v->thread_count = 1;
    v->colorspace = AVCOL_SPC_BT470BG;
    v->color_range = AVCOL_RANGE_MPEG;
    v->flags |= AV_CODEC_FLAG_BITEXACT | (globalHeader ? AV_CODEC_FLAG_GLOBAL_HEADER : 0);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "deadline", "good", 0);
    av_dict_set(&options, "cpu-used", "1", 0);
    av_dict_set(&options, "auto-alt-ref", "0", 0);
    av_dict_set(&options, "lag-in-frames", "0", 0);
    result = avcodec_open2(v, vp8, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed whether
    // opening worked or not.
    av_dict_free(&options);
    if (result < 0) {
        Fail("cannot open the VP8 encoder", result);
    }
    s.videoStream = avformat_new_stream(context, nullptr);
    // Copied after opening, since only then does the context hold the headers the encoder
    // produced.
    avcodec_parameters_from_context(s.videoStream->codecpar, v);
    s.videoStream->time_base = v->time_base;
    s.videoStream->avg_frame_rate = v->framerate;

    if (settings.audioChannels > 0) {
        const AVCodec* vorbis = avcodec_find_encoder_by_name("libvorbis");
        if (vorbis == nullptr) {
            vorbis = avcodec_find_encoder(AV_CODEC_ID_VORBIS);
        }
        if (vorbis == nullptr) {
            throw std::runtime_error("this FFmpeg has no Vorbis encoder");
        }
        s.audio.reset(avcodec_alloc_context3(vorbis));
        AVCodecContext* a = s.audio.get();
        a->sample_fmt = AV_SAMPLE_FMT_FLTP;
        a->sample_rate = settings.audioSampleRate;
        av_channel_layout_default(&a->ch_layout, settings.audioChannels);
        a->time_base = AVRational{1, settings.audioSampleRate};
        a->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE | (globalHeader ? AV_CODEC_FLAG_GLOBAL_HEADER : 0);
        // FFmpeg expects the quality in lambda units, 118 per step: 3.0 becomes 354.
        a->global_quality = static_cast<int>(settings.audioQuality * FF_QP2LAMBDA);
        a->thread_count = 1;
        if ((result = avcodec_open2(a, vorbis, nullptr)) < 0) {
            Fail("cannot open the Vorbis encoder", result);
        }
        s.audioStream = avformat_new_stream(context, nullptr);
        avcodec_parameters_from_context(s.audioStream->codecpar, a);
        s.audioStream->time_base = a->time_base;
    }

    if ((result = avio_open(&context->pb, s.name.c_str(), AVIO_FLAG_WRITE)) < 0) {
        Fail("cannot write " + s.name, result);
    }
    // Both streams must exist by now, as the header describes them, and their time bases are final
    // only after this call.
    if ((result = avformat_write_header(context, nullptr)) < 0) {
        Fail("cannot write " + s.name, result);
    }

    s.picture->format = AV_PIX_FMT_YUV420P;
    s.picture->width = settings.width;
    s.picture->height = settings.height;
    if ((result = av_frame_get_buffer(s.picture.get(), 0)) < 0) {
        Fail("cannot encode " + s.name, result);
    }
}

// Does not run when the constructor threw, so Finish finds a complete state here.
VideoClipWriter::~VideoClipWriter() {
    if (_state && !_state->finished) {
        try {
            Finish();
        } catch (const std::exception&) {
            // The caller did not finish the file; what went wrong at the end cannot be told any more.
        }
    }
}

void VideoClipWriter::SetAudio(std::vector<float> samples) {
    State& s = *_state;
    if (!s.audio || s.frames > 0) {
        throw std::runtime_error("the sound of " + s.name + " goes in before the pictures, with sound channels set");
    }
    s.samples = std::move(samples);
    // Drops an incomplete sound frame at the end: 5 floats in stereo become 4.
    s.samples.resize(s.samples.size() - s.samples.size() % static_cast<size_t>(s.settings.audioChannels));
}

void VideoClipWriter::WriteFrame(std::span<const uint8_t> rgba) {
    State& s = *_state;
    const int w = s.settings.width;
    const int h = s.settings.height;
    if (s.finished || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        throw std::runtime_error("a picture of " + s.name + " must be " + std::to_string(w) + "x" + std::to_string(h) +
                                 " RGBA");
    }
    // The encoder may still hold a reference to the previous picture; in that case this gives the
    // frame a new buffer instead of changing data in use.
    int result = av_frame_make_writable(s.picture.get());
    if (result < 0) {
        Fail("cannot encode " + s.name, result);
    }
    AVFrame* p = s.picture.get();
    for (int y = 0; y < h; y += 2) {
        for (int x = 0; x < w; x += 2) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* px = &rgba[(static_cast<size_t>(y + dy) * w + x + dx) * 4];
                    // Rows are linesize bytes apart, which may be more than the width because of
                    // padding.
                    p->data[0][(y + dy) * p->linesize[0] + x + dx] = Luma(px[0], px[1], px[2]);
                    sum[0] += px[0];
                    sum[1] += px[1];
                    sum[2] += px[2];
                }
            }
            // Chroma comes from the block's mean colour, rounded to nearest: a sum of 1 gives 0
            // and a sum of 2 gives 1.
            const int r = (sum[0] + 2) / 4, g = (sum[1] + 2) / 4, b = (sum[2] + 2) / 4;
            p->data[1][(y / 2) * p->linesize[1] + x / 2] = ChromaU(r, g, b);
            p->data[2][(y / 2) * p->linesize[2] + x / 2] = ChromaV(r, g, b);
        }
    }
    // The sound that plays until the end of this picture goes in first, so the file interleaves them.
    s.SendSound((s.frames + 1) * s.settings.audioSampleRate / s.settings.frameRate, false);
    p->pts = s.frames++;
    if ((result = avcodec_send_frame(s.video.get(), p)) < 0) {
        Fail("cannot encode " + s.name, result);
    }
    s.Drain(s.video.get(), s.videoStream);
}

void VideoClipWriter::Finish() {
    State& s = *_state;
    if (s.finished) {
        return;
    }
    // Set before the work, so that when something below throws, the destructor does not try to
    // finish a second time.
    s.finished = true;
    s.SendSound(static_cast<int64_t>(s.samples.size()), true);
    if (s.audio) {
        // A null frame tells the encoder that no more input comes; Drain then collects what it
        // held back.
        avcodec_send_frame(s.audio.get(), nullptr);
        s.Drain(s.audio.get(), s.audioStream);
    }
    avcodec_send_frame(s.video.get(), nullptr);
    s.Drain(s.video.get(), s.videoStream);
    // Must follow both drains, because no packet can be written after the trailer.
    int result = av_write_trailer(s.format.get());
    if (result < 0) {
        Fail("cannot finish " + s.name, result);
    }
    // Closed here rather than left to the deleter, so that an error while writing out the last
    // buffered bytes reaches the caller.
    if ((result = avio_closep(&s.format->pb)) < 0) {
        Fail("cannot finish " + s.name, result);
    }
}

int VideoClipWriter::framesWritten() const {
    return static_cast<int>(_state->frames);
}

} // namespace Engine

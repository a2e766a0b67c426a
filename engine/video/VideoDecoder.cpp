/*
 * Opens a video file with FFmpeg and hands out its pictures by frame index and its sound as whole
 * tracks. The constructor picks the video stream, checks its size and frame rate, opens the
 * decoder and fills the info, counting packets when the container gives no frame count. Read pulls
 * decoded pictures one after another and drops those before the wanted index, seeking first when
 * the index is not the next one. Pictures, packet counting and sound share one demuxer, packet and
 * position, so counting and sound decoding mark the position as lost and the following Read seeks.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/video/FFmpeg.h"

namespace Engine {

namespace {

// The containers a clip may be: Matroska/WebM and MP4/QuickTime (the demuxers' own names).
constexpr const char* kFormatWhitelist = "matroska,webm,mov,mp4,m4a,3gp,3g2,mj2";
// A sound track longer than this is refused rather than decoded whole into memory.
constexpr double kMaxAudioSeconds = 600;

[[noreturn]] void Fail(const std::string& what, int code) {
    throw VideoDecodeError(what + ": " + FFmpeg::ErrorText(code));
}

// Applied to the size the stream declares and again to each decoded picture, because the size can
// change inside a stream.
bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= VideoDecoder::kMaxSize && height <= VideoDecoder::kMaxSize;
}

} // namespace

struct VideoDecoder::State {
    std::string name;
    FFmpeg::FormatInput format;
    FFmpeg::Codec video;
    // Reused for each picture and for decoded sound, so a picture is valid only until the next one
    // is received.
    FFmpeg::Frame frame{av_frame_alloc()};
    FFmpeg::Packet packet{av_packet_alloc()};
    FFmpeg::Scale scale;
    AVStream* stream = nullptr;
    // Stream indices in file order; the position in this list is the track number DecodeAudio
    // takes.
    std::vector<int> audioStreams;
    // Kept as a fraction so that index and timestamp conversions are exact; the constructor
    // refuses values that are not positive, as its inverse is used.
    AVRational frameRate{0, 1};
    // Timestamp of the first frame in the stream's time base; subtracting it makes that frame
    // index 0 even when the file does not start at zero.
    int64_t startPts = 0;
    // Set once the decoder was told that no more packets come; only Seek clears it.
    bool demuxEnded = false;
    // After DecodeAudio the demuxer is somewhere else: the next Read seeks.
    bool positioned = true;
    int64_t decoded = 0; // pictures decoded since the last seek, for streams without timestamps

    // The frame index of a decoded picture: its time from the first frame in frame periods.
    int64_t IndexOf(const AVFrame& picture) const {
        int64_t pts = picture.best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) {
            // NextPicture has already counted this picture, so the first one after a seek gets 0.
            return decoded - 1;
        }
        // Rounding to nearest absorbs coarse container timestamps. At 30 frames per second in
        // milliseconds, 33 is 0.99 periods and gives 1, and 67 is 2.01 and gives 2; rounding down
        // would turn the first into 0.
        return av_rescale_q_rnd(pts - startPts, stream->time_base, av_inv_q(frameRate), AV_ROUND_NEAR_INF);
    }

    // Lands on a key frame, usually before the wanted picture; Read decodes forward from there and
    // drops what comes too early.
    void Seek(int64_t index) {
        // Rounded down so the target is not later than the picture itself: frame 1 at 30 frames
        // per second is 33 ms, not 34. A later target could pick a key frame past it.
        int64_t target = startPts + av_rescale_q_rnd(index, av_inv_q(frameRate), stream->time_base, AV_ROUND_DOWN);
        int result = av_seek_frame(format.get(), stream->index, target, AVSEEK_FLAG_BACKWARD);
        if (result < 0) {
            // Falls back to the start of the stream, accepting a frame that is not a key frame,
            // for files where the first seek finds nothing.
            result = av_seek_frame(format.get(), stream->index, startPts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
            if (result < 0) {
                Fail("cannot seek in " + name, result);
            }
        }
        // Throws away pictures from the old position and lets a decoder that had reached its end
        // accept packets again.
        avcodec_flush_buffers(video.get());
        demuxEnded = false;
        positioned = true;
        decoded = 0;
    }

    // The next decoded picture, or null after the last one.
    AVFrame* NextPicture() {
        for (;;) {
            int result = avcodec_receive_frame(video.get(), frame.get());
            if (result == 0) {
                ++decoded;
                if (!SizeAllowed(frame->width, frame->height)) {
                    throw VideoDecodeError(name + ": a picture of " + std::to_string(frame->width) + "x" +
                                           std::to_string(frame->height) + " is outside 4096x4096");
                }
                return frame.get();
            }
            if (result == AVERROR_EOF) {
                return nullptr;
            }
            if (result != AVERROR(EAGAIN)) {
                Fail("cannot decode " + name, result);
            }
            if (demuxEnded) {
                return nullptr;
            }
            result = av_read_frame(format.get(), packet.get());
            if (result < 0) {
                if (result != AVERROR_EOF) {
                    Fail("cannot read " + name, result);
                }
                demuxEnded = true;
                // The null packet starts draining: the decoder still holds pictures it delayed for
                // reordering, and the loop goes on to collect them.
                avcodec_send_packet(video.get(), nullptr);
                continue;
            }
            // Packets of the sound tracks arrive here too and are dropped.
            if (packet->stream_index == stream->index) {
                result = avcodec_send_packet(video.get(), packet.get());
                if (result < 0 && result != AVERROR(EAGAIN)) {
                    av_packet_unref(packet.get());
                    Fail("cannot decode " + name, result);
                }
            }
            av_packet_unref(packet.get());
        }
    }

    // Reads every packet once: the video stream's packet count. A file that ends early (its container promised
    // more, or the last packet is cut off) is refused as truncated.
    int64_t CountPackets() {
        int64_t count = 0;
        int64_t end = 0;
        bool cut = false;
        int result = 0;
        while ((result = av_read_frame(format.get(), packet.get())) >= 0) {
            if (packet->stream_index == stream->index) {
                ++count;
                if (packet->pts != AV_NOPTS_VALUE) {
                    // Packets come in decoding order, so with reordered pictures the last packet
                    // need not be the latest one; hence the maximum.
                    end = std::max(end, packet->pts + std::max<int64_t>(packet->duration, 0) - startPts);
                }
            }
            cut = cut || (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
            av_packet_unref(packet.get());
        }
        if (result != AVERROR_EOF) {
            Fail(name + " is truncated or damaged", result);
        }
        const double seconds = static_cast<double>(end) * av_q2d(stream->time_base);
        // The container's duration is in microseconds. When it is unknown, promised stays 0 and
        // the length check is skipped.
        const double promised = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
        // Two frame periods of slack: containers round their durations.
        if (cut || (promised > 0 && seconds + 2.0 / av_q2d(frameRate) < promised)) {
            throw VideoDecodeError(
                fmt::format("{} is truncated: its pictures end at {:.2f} s of {:.2f} s", name, seconds, promised));
        }
        // The demuxer now stands at the end of the file, so even a first Read of frame 0 has to
        // seek.
        positioned = false;
        return count;
    }
};

VideoDecoder::VideoDecoder(const std::filesystem::path& file, bool countFrames) : _state(std::make_unique<State>()) {
    FFmpeg::QuietLog();
    State& s = *_state;
    s.name = file.filename().string();
    std::error_code error;
    // The overload with an error code reports failure as false instead of throwing a filesystem
    // exception, so callers see just one kind of error here.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw VideoDecodeError("cannot open " + file.string() + ": " +
                               (std::filesystem::exists(file, error) ? "not a file" : "no such file"));
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
    AVFormatContext* context = nullptr;
    // The "file:" prefix keeps a name like "concat:a|b" a plain file name.
    const std::string url = "file:" + file.string();
    int result = avformat_open_input(&context, url.c_str(), nullptr, &options);
    // Options that were not used remain in the dictionary, so it is freed on success and failure
    // alike.
    av_dict_free(&options);
    if (result < 0) {
        Fail("cannot open " + file.string(), result);
    }
    // Taken over only after success; on failure avformat_open_input has already freed the context.
    s.format.reset(context);
    if ((result = avformat_find_stream_info(context, nullptr)) < 0) {
        Fail("cannot read " + s.name, result);
    }
    const AVCodec* codec = nullptr;
    // Fails both when there is no video stream and when no decoder exists for it; the message
    // covers the two cases.
    result = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (result < 0) {
        throw VideoDecodeError(s.name + " has no video stream that can be decoded");
    }
    s.stream = context->streams[result];
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            s.audioStreams.push_back(static_cast<int>(i));
        } else if (static_cast<int>(i) != s.stream->index) {
            // The demuxer skips streams that are neither the chosen video nor sound, such as
            // subtitles or a second video.
            context->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    const AVCodecParameters* parameters = s.stream->codecpar;
    if (!SizeAllowed(parameters->width, parameters->height)) {
        throw VideoDecodeError(s.name + ": pictures of " + std::to_string(parameters->width) + "x" +
                               std::to_string(parameters->height) + " are outside 4096x4096");
    }
    s.frameRate = av_guess_frame_rate(context, s.stream, nullptr);
    // Later code divides by the rate and inverts it, so a missing one cannot be tolerated.
    if (s.frameRate.num <= 0 || s.frameRate.den <= 0) {
        throw VideoDecodeError(s.name + " does not say its frame rate");
    }
    s.startPts = s.stream->start_time != AV_NOPTS_VALUE ? s.stream->start_time : 0;

    s.video.reset(avcodec_alloc_context3(codec));
    if (!s.video) {
        throw VideoDecodeError("out of memory opening " + s.name);
    }
    avcodec_parameters_to_context(s.video.get(), parameters);
    // One thread per player: the player's own worker is the decoding thread.
    s.video->thread_count = 1;
    if ((result = avcodec_open2(s.video.get(), codec, nullptr)) < 0) {
        Fail("cannot open the video decoder of " + s.name, result);
    }

    _info.width = parameters->width;
    _info.height = parameters->height;
    _info.frameRate = av_q2d(s.frameRate);
    for (int index : s.audioStreams) {
        const AVCodecParameters* audio = context->streams[index]->codecpar;
        _info.audioTracks.push_back({audio->ch_layout.nb_channels, audio->sample_rate});
    }
    // A count from the container is taken as it is and saves reading the file. Without one, and
    // with countFrames false, frameCount stays 0.
    if (s.stream->nb_frames > 0) {
        _info.frameCount = s.stream->nb_frames;
    } else if (countFrames) {
        _info.frameCount = s.CountPackets();
    }
}

VideoDecoder::~VideoDecoder() = default;

VideoInfo VideoDecoder::Probe(const std::filesystem::path& file) {
    // The info belongs to the temporary decoder, but it is copied into the return value before the
    // decoder is destroyed at the end of the statement.
    return VideoDecoder(file, true).info();
}

// On false, and when convert is false, rgba is left as it was.
bool VideoDecoder::Read(int64_t index, std::vector<uint8_t>& rgba, bool convert) {
    State& s = *_state;
    if (index < 0) {
        return false;
    }
    if (index != _next || !s.positioned) {
        s.Seek(index);
    }
    for (;;) {
        AVFrame* picture = s.NextPicture();
        if (picture == nullptr) {
            // Asking for the same index again then returns false at once, without another seek.
            _next = index;
            return false;
        }
        const int64_t at = s.IndexOf(*picture);
        // Skips the pictures between the key frame and the wanted one, and also a second picture
        // that rounds to an index already given.
        if (at < index) {
            continue;
        }
        // A gap in the stream yields the next picture there is: if 5 is missing, asking for 5
        // gives picture 6 and the next sequential index is 7.
        _next = at + 1;
        if (convert) {
            const int w = _info.width;
            const int h = _info.height;
            // Ownership passes through the call: FFmpeg returns the old context when the
            // parameters match, or frees it and makes a new one, so it is released first to avoid
            // a double free.
            s.scale.reset(sws_getCachedContext(s.scale.release(), picture->width, picture->height,
                                               static_cast<AVPixelFormat>(picture->format), w, h, AV_PIX_FMT_RGBA,
                                               SWS_BILINEAR, nullptr, nullptr, nullptr));
            if (!s.scale) {
                throw VideoDecodeError(s.name + ": cannot convert its pictures to RGBA");
            }
            // Output has the size in the info even if this picture differs; the scaler then
            // resizes it.
            rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
            int strides[4] = {w * 4, 0, 0, 0};
            sws_scale(s.scale.get(), picture->data, picture->linesize, 0, picture->height, planes, strides);
        }
        av_frame_unref(picture);
        return true;
    }
}

VideoDecoder::Audio VideoDecoder::DecodeAudio(int track, int rate) {
    State& s = *_state;
    if (track < 0 || track >= static_cast<int>(s.audioStreams.size())) {
        throw VideoDecodeError(s.name + " has no audio track " + std::to_string(track));
    }
    if (rate < 1000 || rate > 768000) {
        throw VideoDecodeError("cannot decode sound at " + std::to_string(rate) + " Hz");
    }
    AVStream* stream = s.format->streams[s.audioStreams[static_cast<size_t>(track)]];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        throw VideoDecodeError(s.name + ": its sound cannot be decoded");
    }
    // The track gets its own decoder for the length of this call, so the video decoder's state is
    // untouched; only the demuxer, packet and frame are shared.
    FFmpeg::Codec decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    decoder->thread_count = 1;
    int result = avcodec_open2(decoder.get(), codec, nullptr);
    if (result < 0) {
        Fail("cannot open the sound decoder of " + s.name, result);
    }
    // Mono and stereo are kept; six channels, for example, become 2.
    const int channels = std::clamp(decoder->ch_layout.nb_channels, 1, 2);
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    SwrContext* made = nullptr;
    result = swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_FLT, rate, &decoder->ch_layout, decoder->sample_fmt,
                                 decoder->sample_rate, 0, nullptr);
    // Owned before the result is checked, so a failing swr_init does not leak it.
    FFmpeg::Resample resample(made);
    if (result < 0 || (result = swr_init(resample.get())) < 0) {
        Fail("cannot convert the sound of " + s.name, result);
    }

    Audio audio;
    audio.channels = channels;
    audio.frequency = rate;
    // Counted in floats: 600 s at 48000 Hz in stereo is 57,600,000.
    const size_t maxSamples = static_cast<size_t>(kMaxAudioSeconds * rate) * static_cast<size_t>(channels);
    auto convert = [&](const AVFrame* frame) {
        // An upper bound that includes samples the resampler still holds. The vector grows by this
        // much and is then cut to what was really made: in stereo, room for 1200 and 1114 made
        // means 2400 floats added and 2228 kept.
        const int room = swr_get_out_samples(resample.get(), frame != nullptr ? frame->nb_samples : 0);
        if (room <= 0) {
            return;
        }
        const size_t at = audio.samples.size();
        audio.samples.resize(at + static_cast<size_t>(room) * static_cast<size_t>(channels));
        uint8_t* out = reinterpret_cast<uint8_t*>(audio.samples.data() + at);
        const int made = swr_convert(resample.get(), &out, room,
                                     frame != nullptr ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                     frame != nullptr ? frame->nb_samples : 0);
        if (made < 0) {
            Fail("cannot convert the sound of " + s.name, made);
        }
        audio.samples.resize(at + static_cast<size_t>(made) * static_cast<size_t>(channels));
        // Checked after each piece, so a track that is too long stops early instead of filling
        // memory first.
        if (audio.samples.size() > maxSamples) {
            throw VideoDecodeError(s.name + ": its sound is longer than 10 minutes");
        }
    };
    // Takes everything the decoder has ready; EAGAIN and EOF are the normal ends, as for pictures.
    auto drain = [&] {
        while ((result = avcodec_receive_frame(decoder.get(), s.frame.get())) == 0) {
            convert(s.frame.get());
            av_frame_unref(s.frame.get());
        }
        if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
            Fail("cannot decode the sound of " + s.name, result);
        }
    };

    const AVDiscard videoDiscard = s.stream->discard;
    // The demuxer skips the video packets while sound is read. Both ways out below restore the
    // setting, otherwise later Reads would find no pictures.
    s.stream->discard = AVDISCARD_ALL;
    stream->discard = AVDISCARD_DEFAULT;
    // Set before anything moves, so the next Read seeks even when decoding the sound throws
    // halfway.
    s.positioned = false;
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // The demuxer may be anywhere by now, for instance at the end after counting packets, so the
    // track is read from its start.
    av_seek_frame(s.format.get(), stream->index, start, AVSEEK_FLAG_BACKWARD);
    try {
        while ((result = av_read_frame(s.format.get(), s.packet.get())) >= 0) {
            if (s.packet->stream_index == stream->index) {
                result = avcodec_send_packet(decoder.get(), s.packet.get());
                // Released before the result is checked, so a throw leaves the shared packet empty
                // for the next use.
                av_packet_unref(s.packet.get());
                if (result < 0 && result != AVERROR(EAGAIN)) {
                    Fail("cannot decode the sound of " + s.name, result);
                }
                drain();
            } else {
                av_packet_unref(s.packet.get());
            }
        }
        if (result != AVERROR_EOF) {
            Fail("cannot read the sound of " + s.name, result);
        }
        // The decoder is flushed first and the resampler last, because the decoder's final frames
        // still pass through the resampler; the closing call with null then fetches its delayed
        // tail.
        avcodec_send_packet(decoder.get(), nullptr);
        drain();
        convert(nullptr);
    } catch (...) {
        s.stream->discard = videoDiscard;
        throw;
    }
    s.stream->discard = videoDiscard;
    return audio;
}

} // namespace Engine

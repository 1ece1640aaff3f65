/*
 * Encodes frames to H.264 and muxes them into an MP4 file. open() sets up the muxer, encoder and
 * output file and writes the header; add() converts one image, sends it to the encoder and lets
 * drain() write whatever packets are ready. finish() flushes the encoder, writes the trailer and
 * closes the file, and the destructor calls it too. The first error is kept in error_, and after
 * it add() refuses further frames.
 */
#include "desktop/video/VideoRecorder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace frontend {

// Owns the FFmpeg objects except stream, which belongs to format and is freed with it.
struct VideoRecorder::Codec {
  AVFormatContext* format = nullptr;
  AVStream* stream = nullptr;
  AVCodecContext* context = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool headerWritten = false;

  // The free functions accept null, so this also cleans up after an open() that stopped halfway.
  // The file is closed before format is freed, since freeing the context would not close it.
  ~Codec() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

namespace {

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

VideoRecorder::VideoRecorder() : codec_(std::make_unique<Codec>()) {}

VideoRecorder::~VideoRecorder() { finish(); }

// Keeps only the first failure, as later ones usually follow from it. Returns false so that
// callers can return its result; a code of 0 adds no FFmpeg text.
bool VideoRecorder::fail(const std::string& what, int code) {
  if (error_.empty()) error_ = what + (code < 0 ? ": " + describe(code) : std::string());
  return false;
}

std::unique_ptr<VideoRecorder> VideoRecorder::open(const std::string& path, const Settings& settings, std::string* error) {
  av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics would fill the terminal
  std::unique_ptr<VideoRecorder> recorder(new VideoRecorder());
  Codec& c = *recorder->codec_;
  auto failed = [&](const std::string& what, int code = 0) {
    recorder->fail(what, code);
    if (error) *error = recorder->error_;
    // Makes the destructor's finish() return at once; it would otherwise use c.format, which may
    // still be null.
    recorder->finished_ = true;
    return nullptr;
  };
  int code = avformat_alloc_output_context2(&c.format, nullptr, "mp4", path.c_str());
  if (code < 0 || !c.format) return failed("cannot make an MP4 file", code);
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!encoder) return failed("this FFmpeg has no H.264 encoder");
  c.stream = avformat_new_stream(c.format, nullptr);
  c.context = avcodec_alloc_context3(encoder);
  c.frame = av_frame_alloc();
  c.packet = av_packet_alloc();
  if (!c.stream || !c.context || !c.frame || !c.packet) return failed("out of memory");

  AVCodecContext* ctx = c.context;
  // YUV 4:2:0 halves the colour planes both ways, so the sides are rounded down to even: 1025
  // becomes 1024, and 1 becomes 0 and then 2.
  ctx->width = std::max(2, settings.width & ~1);
  ctx->height = std::max(2, settings.height & ~1);
  // One tick is one frame, which lets add() use the frame count as the timestamp.
  ctx->time_base = AVRational{1, settings.fps};
  ctx->framerate = AVRational{settings.fps, 1};
  ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  // A keyframe at least every two seconds: 120 frames at 60 a second.
  ctx->gop_size = settings.fps * 2;
  // Must be set before the encoder opens: the container wants the codec's parameters in its header
  // rather than in the stream.
  if (c.format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // The results are ignored, so an encoder without these options still runs, with its own
  // defaults.
  av_opt_set(ctx->priv_data, "preset", settings.preset, 0);
  av_opt_set(ctx->priv_data, "crf", "18", 0);
  if ((code = avcodec_open2(ctx, encoder, nullptr)) < 0) return failed("cannot start the H.264 encoder", code);
  if ((code = avcodec_parameters_from_context(c.stream->codecpar, ctx)) < 0) return failed("cannot set up the video", code);
  c.stream->time_base = ctx->time_base;
  c.stream->avg_frame_rate = ctx->framerate;

  if ((code = avio_open(&c.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return failed("cannot write " + path, code);
  if ((code = avformat_write_header(c.format, nullptr)) < 0) return failed("cannot write the MP4 header", code);
  c.headerWritten = true;

  // av_frame_get_buffer() sizes the planes from these three fields, so they come first.
  c.frame->format = ctx->pix_fmt;
  c.frame->width = ctx->width;
  c.frame->height = ctx->height;
  if ((code = av_frame_get_buffer(c.frame, 0)) < 0) return failed("out of memory", code);
  return recorder;
}

bool VideoRecorder::add(const eng::Image& image) {
  // An empty image is refused without setting error_, so recording can go on with the next one.
  if (finished_ || !error_.empty() || image.empty()) return false;
  Codec& c = *codec_;
  // Returns the same scaler while the sizes stay the same, and otherwise frees it and makes
  // another, so the result must replace the old pointer.
  c.scaler = sws_getCachedContext(c.scaler, image.width, image.height, AV_PIX_FMT_RGBA, c.context->width,
                                  c.context->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!c.scaler) return fail("cannot convert the frames", 0);
  // The encoder may still hold a reference to the last frame's buffer; writing into it would alter
  // a picture not yet encoded.
  int code = av_frame_make_writable(c.frame);
  if (code < 0) return fail("out of memory", code);
  const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(image.pixels.data())};
  const int stride[1] = {image.width * 4};
  sws_scale(c.scaler, source, stride, 0, image.height, c.frame->data, c.frame->linesize);
  // Timestamps start at 0 and advance only when the encoder accepts a frame, so they have no gaps.
  c.frame->pts = frames_;
  if ((code = avcodec_send_frame(c.context, c.frame)) < 0) return fail("cannot encode a frame", code);
  ++frames_;
  return drain();
}

// Writes every packet the encoder has ready.
bool VideoRecorder::drain() {
  Codec& c = *codec_;
  for (;;) {
    const int code = avcodec_receive_packet(c.context, c.packet);
    // EAGAIN means the encoder needs more input and EOF that it is fully flushed; both are normal
    // ends here.
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
    if (code < 0) return fail("cannot encode a frame", code);
    // The muxer may change the stream's time base when the header is written. If it picks 1/15360
    // at 60 frames a second, timestamp 3 becomes 768.
    av_packet_rescale_ts(c.packet, c.context->time_base, c.stream->time_base);
    c.packet->stream_index = c.stream->index;
    // Takes over the packet's data and leaves the packet blank, ready for the next round.
    const int written = av_interleaved_write_frame(c.format, c.packet);
    if (written < 0) return fail("cannot write the video", written);
  }
}

bool VideoRecorder::finish() {
  if (finished_) return error_.empty();
  finished_ = true;
  Codec& c = *codec_;
  if (error_.empty()) {
    // A null frame starts the flush, and drain() then writes the frames the encoder was holding
    // back.
    const int code = avcodec_send_frame(c.context, nullptr);
    if (code < 0) fail("cannot finish the video", code);
    else drain();
  }
  // Written even after an encoding error, because an MP4 needs its trailer to index the packets
  // already stored; without a header the call would be invalid.
  if (c.headerWritten) {
    const int code = av_write_trailer(c.format);
    if (code < 0) fail("cannot finish the MP4 file", code);
  }
  if (c.format->pb) avio_closep(&c.format->pb);
  return error_.empty();
}

}  // namespace frontend

// The module's one entry point, found by name when the module is loaded.
extern "C" __attribute__((visibility("default"))) frontend::VideoSink* tarnwickOpenVideo(
    const std::string& path, const frontend::VideoSettings& settings, std::string* error) {
  // The caller takes ownership of the recorder; the result is null when opening failed.
  return frontend::VideoRecorder::open(path, settings, error).release();
}

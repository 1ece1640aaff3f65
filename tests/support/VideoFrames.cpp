/*
 * Decodes a file's best video stream from start to end, counting its frames and turning only the
 * requested ones into RGBA pictures, and measures how far two pictures differ. decodeVideo opens
 * the container, then the decoder, then feeds packets in through one lambda that drains the
 * finished frames. The scaler starts as null, is made by toImage at the first kept frame and is
 * freed once at the end.
 */
#include "support/VideoFrames.h"

#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace testing_support {
namespace {

// The scaler is taken by reference because sws_getCachedContext may free the old context and
// return a new one when the frame's size or format changes.
eng::Image toImage(const AVFrame* frame, SwsContext*& scaler) {
  scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  eng::Image image(frame->width, frame->height);
  uint8_t* target[1] = {reinterpret_cast<uint8_t*>(image.pixels.data())};
  const int stride[1] = {image.width * 4};
  sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
  return image;
}

}  // namespace

DecodedVideo decodeVideo(const std::string& path, const std::set<long>& keep) {
  DecodedVideo video;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    video.error = "cannot open " + path;
    return video;
  }
  avformat_find_stream_info(format, nullptr);
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  AVCodecContext* context = index >= 0 ? avcodec_alloc_context3(decoder) : nullptr;
  if (!context || avcodec_parameters_to_context(context, format->streams[index]->codecpar) < 0 ||
      avcodec_open2(context, decoder, nullptr) < 0) {
    video.error = "no decodable video stream in " + path;
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return video;
  }
  video.width = context->width;
  video.height = context->height;
  video.codec = decoder->name;
  video.fps = av_q2d(format->streams[index]->avg_frame_rate);

  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scaler = nullptr;
  // A packet may yield no frame or several, so this loops until the decoder has none ready. The
  // index is tested before it is raised, so frames count from 0.
  auto receive = [&] {
    while (avcodec_receive_frame(context, frame) == 0) {
      if (keep.count(video.frames)) video.kept[video.frames] = toImage(frame, scaler);
      ++video.frames;
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index && avcodec_send_packet(context, packet) == 0) receive();
    av_packet_unref(packet);
  }
  // A null packet starts draining: frames the decoder held back for reordering come out now and
  // would otherwise be missing.
  avcodec_send_packet(context, nullptr);
  receive();
  video.ok = true;

  sws_freeContext(scaler);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return video;
}

double meanDifference(const eng::Image& a, const eng::Image& b) {
  // Pictures that can't be compared score 255, the largest possible difference.
  if (a.width != b.width || a.height != b.height || a.empty()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    sum += std::abs(int(eng::pixelR(a.pixels[i])) - int(eng::pixelR(b.pixels[i]))) +
           std::abs(int(eng::pixelG(a.pixels[i])) - int(eng::pixelG(b.pixels[i]))) +
           std::abs(int(eng::pixelB(a.pixels[i])) - int(eng::pixelB(b.pixels[i])));
  return sum / (3.0 * double(a.pixels.size()));
}

}  // namespace testing_support

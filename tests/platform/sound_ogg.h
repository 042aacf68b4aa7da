// Encodes Ogg Vorbis clips in memory for the sound tests.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace oggclip {

using Bytes = std::vector<uint8_t>;

// Encodes interleaved samples (-1..1) as an Ogg Vorbis stream.
inline Bytes EncodeOgg(int channels, int rate, const std::vector<float>& samples) {
  // The encoder hands over finished Ogg pages at several points below. Each page keeps its header
  // and body in separate buffers, so the two are joined here, header first, to make one continuous
  // stream.
  Bytes out;
  auto append = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A combination of channels and rate that the encoder refuses gives an empty result, before the
  // other encoder states have been set up.
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) return {};
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append(page);

  // Division drops an incomplete last frame: five samples in stereo give two frames, and the fifth
  // sample is left out.
  const size_t frames = samples.size() / size_t(channels);
  for (size_t at = 0;;) {
    // The input goes in by blocks of up to 1024 frames, then once more with n at 0. For 2500
    // frames n is 1024, 1024, 452 and 0.
    const size_t n = std::min<size_t>(1024, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
      }
    }
    vorbis_analysis_wrote(&vd, int(n));  // 0 marks the end
    // One write may complete several blocks or none, so the encoder is drained after each write,
    // including the final empty one.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) append(page);
      }
    }
    if (n == 0) break;
    at += n;
  }
  while (ogg_stream_flush(&os, &page) != 0) append(page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// The count of frames is per channel, so the result holds frames * channels samples, and amplitude
// needs an entry for each channel.
inline std::vector<float> Tone(int channels, int rate, int frames, double hz, std::vector<double> amplitude) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) s.push_back(float(amplitude[size_t(c)] * std::sin(2 * M_PI * hz * i / rate)));
  }
  return s;
}

}  // namespace oggclip

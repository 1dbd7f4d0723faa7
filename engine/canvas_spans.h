#pragma once
// The compositor's inner loops: one horizontal span of pixels at a time, in plain C++ and in
// the processor's vector instructions where it has them. Every width computes exactly the
// same 8-bit arithmetic, so the picture does not depend on which one runs.
#include <cstdint>

namespace eng::canvas::spans {

// Factors 0..256 on the premultiplied channels of a modulation colour.
struct Mod {
  uint32_t fa = 256, fr = 256, fg = 256, fb = 256;
  bool identity = true;
};

// One texture row sampled across: target pixel i blends texels xs[i] and xs[i] + 1 of the
// row with weight xw[i] / 256 (0..256) on the second. A source one texel wide has xs[i] + 1
// out of bounds: then only xs[i] is read.
struct RowSample {
  const uint32_t* row;
  const int32_t* xs;
  const uint16_t* xw;
  bool one_column;
};

// An affine walk through a texture: pixel i samples at (su + i * du, sv + i * dv) in 16.16
// texel coordinates, clamped to [ux0, ux1] x [vy0, vy1] (the source rectangle's texel centres,
// whose last whole texels are lx1 and ly1).
struct AffineSample {
  const uint32_t* px;
  int stride;
  int64_t su, sv, du, dv;
  int32_t ux0, ux1, vy0, vy1;
  int lx1, ly1;
};

struct Kernels {
  // d[i] = p.
  void (*fill)(uint32_t* d, int n, uint32_t p);
  // d[i] = p over d[i] (p premultiplied).
  void (*fill_over)(uint32_t* d, int n, uint32_t p);
  // d[i] = (s[i] modulated by m) over d[i].
  void (*blend)(uint32_t* d, const uint32_t* s, int n, const Mod& m);
  // out[i] = the samples described above.
  void (*row_sample)(uint32_t* out, int n, const RowSample& s);
  // out[i] = a[i] + (b[i] - a[i]) * f / 256 on every channel, f in 0..256.
  void (*lerp_rows)(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t f);
  void (*affine_sample)(uint32_t* out, int n, const AffineSample& s);
};

// The widths: 0 plain C++, 1 SSE2 (every x86-64 processor has it). Wider registers (AVX2)
// were tried and drew no faster here: the loops wait on memory, and gathering texels with
// them was slower than loading them one pair at a time.
constexpr int PLAIN = 0, SSE2 = 1;
// The widest this build and this processor can run.
int widest();
// The kernels in use and the width they have.
const Kernels& kernels();
int width();
// Uses the given width, or the widest available below it; returns the width now in use.
int use_width(int w);

}  // namespace eng::canvas::spans

// The compositor's span loops. Every channel is 8 bits, every weight 0..256, and every
// product of the two fits in 16 bits, so the vector forms (eight 16-bit channels at a time)
// compute exactly what the plain forms compute channel by channel.
#include "engine/canvas_spans.h"

#include <algorithm>
#include <atomic>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SERENIGMA_X86 1
#endif

namespace eng::canvas::spans {

namespace plain {

// p * f / 256 on every channel, f in 0..256.
inline uint32_t scale4(uint32_t p, uint32_t f) {
  const uint32_t rb = (((p & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((p >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// src over dst, both premultiplied.
inline uint32_t over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0 && src == 0) return dst;
  return src + scale4(dst, 256 - a);
}

// a + (b - a) * f / 256 on every channel, f in 0..256.
inline uint32_t lerp4(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = ((((a & 0xFF00FFu) * g) + ((b & 0xFF00FFu) * f)) >> 8) & 0xFF00FFu;
  const uint32_t ag = ((((a >> 8) & 0xFF00FFu) * g) + (((b >> 8) & 0xFF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

inline uint32_t modulate(uint32_t p, const Mod& m) {
  if (m.identity) return p;
  const uint32_t a = ((p >> 24) * m.fa) >> 8;
  const uint32_t r = (((p >> 16) & 0xFF) * m.fr) >> 8;
  const uint32_t g = (((p >> 8) & 0xFF) * m.fg) >> 8;
  const uint32_t b = ((p & 0xFF) * m.fb) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void fill(uint32_t* d, int n, uint32_t p) { std::fill(d, d + n, p); }

void fill_over(uint32_t* d, int n, uint32_t p) {
  for (int i = 0; i < n; ++i) d[i] = over(p, d[i]);
}

void blend(uint32_t* d, const uint32_t* s, int n, const Mod& m) {
  if (m.identity) {
    for (int i = 0; i < n; ++i) d[i] = over(s[i], d[i]);
  } else {
    for (int i = 0; i < n; ++i) d[i] = over(modulate(s[i], m), d[i]);
  }
}

inline uint32_t row_texel(const RowSample& s, int i) {
  const int ix = s.xs[i];
  return lerp4(s.row[ix], s.row[s.one_column ? ix : ix + 1], s.xw[i]);
}

void row_sample(uint32_t* out, int n, const RowSample& s) {
  for (int i = 0; i < n; ++i) out[i] = row_texel(s, i);
}

void lerp_rows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t f) {
  for (int i = 0; i < n; ++i) out[i] = lerp4(a[i], b[i], f);
}

// The four texels and two weights of one affine sample.
struct Quad {
  uint32_t p00, p01, p10, p11, fx, fy;
};
inline Quad affine_quad(const AffineSample& s, int64_t su, int64_t sv) {
  const int32_t cu = static_cast<int32_t>(std::clamp<int64_t>(su, s.ux0, s.ux1));
  const int32_t cv = static_cast<int32_t>(std::clamp<int64_t>(sv, s.vy0, s.vy1));
  const int ix = cu >> 16, iy = cv >> 16;
  const int ix1 = std::min(ix + 1, s.lx1), iy1 = std::min(iy + 1, s.ly1);
  const uint32_t* r0 = s.px + static_cast<ptrdiff_t>(iy) * s.stride;
  const uint32_t* r1 = s.px + static_cast<ptrdiff_t>(iy1) * s.stride;
  return {r0[ix], r0[ix1], r1[ix], r1[ix1], (static_cast<uint32_t>(cu) >> 8) & 0xFF, (static_cast<uint32_t>(cv) >> 8) & 0xFF};
}

void affine_sample(uint32_t* out, int n, const AffineSample& s) {
  int64_t su = s.su, sv = s.sv;
  for (int i = 0; i < n; ++i, su += s.du, sv += s.dv) {
    const Quad q = affine_quad(s, su, sv);
    out[i] = lerp4(lerp4(q.p00, q.p01, q.fx), lerp4(q.p10, q.p11, q.fx), q.fy);
  }
}

constexpr Kernels KERNELS{fill, fill_over, blend, row_sample, lerp_rows, affine_sample};

}  // namespace plain

#ifdef SERENIGMA_X86
namespace sse2 {

inline __m128i lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
inline __m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// (a * (256 - f) + b * f) / 256 on 16-bit channels.
inline __m128i lerp(__m128i a, __m128i b, __m128i f) {
  const __m128i g = _mm_sub_epi16(_mm_set1_epi16(256), f);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, f)), 8);
}
// v * f / 256 on 16-bit channels.
inline __m128i scale(__m128i v, __m128i f) { return _mm_srli_epi16(_mm_mullo_epi16(v, f), 8); }
// Two pixels' 256 - alpha, each over its four channels.
inline __m128i inverse_alpha(__m128i s) {
  return _mm_sub_epi16(_mm_set1_epi16(256), _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
}
// s over d, two pixels of 16-bit channels. An opaque s gives s (d * 1 / 256 is 0), a zero
// s gives d, as the plain form's shortcuts do.
inline __m128i over16(__m128i s, __m128i d) { return _mm_add_epi16(s, scale(d, inverse_alpha(s))); }
// Four 32-bit weights as two registers of 16-bit ones, each weight over its pixel's channels.
inline void spread(__m128i w, __m128i& lo, __m128i& hi) {
  const __m128i w16 = _mm_packs_epi32(w, w);
  const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
  lo = _mm_unpacklo_epi32(pairs, pairs);
  hi = _mm_unpackhi_epi32(pairs, pairs);
}
inline __m128i bilinear(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128i fxl, __m128i fxh, __m128i fyl,
                        __m128i fyh) {
  const __m128i lo = lerp(lerp(lo16(p00), lo16(p01), fxl), lerp(lo16(p10), lo16(p11), fxl), fyl);
  const __m128i hi = lerp(lerp(hi16(p00), hi16(p01), fxh), lerp(hi16(p10), hi16(p11), fxh), fyh);
  return _mm_packus_epi16(lo, hi);
}

// Two pixels' horizontal blends: p holds (left, right) of the first pixel, then of the
// second; w their weights over their channels.
inline __m128i pair_lerp(__m128i p, __m128i w) {
  const __m128i a = lo16(p), b = hi16(p);
  return lerp(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), w);
}
inline __m128i load_pair(const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

void fill(uint32_t* d, int n, uint32_t p) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(p));
  int i = 0;
  for (; i + 4 <= n; i += 4) store(d + i, v);
  plain::fill(d + i, n - i, p);
}

void fill_over(uint32_t* d, int n, uint32_t p) {
  const __m128i s = lo16(_mm_set1_epi32(static_cast<int>(p)));
  const __m128i inv = inverse_alpha(s);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = load(d + i);
    store(d + i, _mm_packus_epi16(_mm_add_epi16(s, scale(lo16(v), inv)), _mm_add_epi16(s, scale(hi16(v), inv))));
  }
  plain::fill_over(d + i, n - i, p);
}

void blend(uint32_t* d, const uint32_t* s, int n, const Mod& m) {
  const __m128i f = _mm_set_epi16(static_cast<short>(m.fa), static_cast<short>(m.fr), static_cast<short>(m.fg),
                                  static_cast<short>(m.fb), static_cast<short>(m.fa), static_cast<short>(m.fr),
                                  static_cast<short>(m.fg), static_cast<short>(m.fb));
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = load(s + i);
    // Four clear texels leave the target as it is; four opaque ones drawn unmodulated
    // replace it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero)) == 0xFFFF) continue;
    if (m.identity && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)) == 0xFFFF) {
      store(d + i, v);
      continue;
    }
    __m128i sl = lo16(v), sh = hi16(v);
    if (!m.identity) {
      sl = scale(sl, f);
      sh = scale(sh, f);
    }
    const __m128i t = load(d + i);
    store(d + i, _mm_packus_epi16(over16(sl, lo16(t)), over16(sh, hi16(t))));
  }
  plain::blend(d + i, s + i, n - i, m);
}

void row_sample(uint32_t* out, int n, const RowSample& s) {
  if (s.one_column) {
    plain::row_sample(out, n, s);
    return;
  }
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i w4 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s.xw + i));
    const __m128i w = _mm_unpacklo_epi16(w4, w4);
    // Each pixel's pair of texels in one load: (left, right) of pixels i and i+1, then of
    // i+2 and i+3, as 16-bit channels, sorted into the left ones and the right ones.
    auto two = [&](int k) { return _mm_unpacklo_epi64(load_pair(s.row + s.xs[i + k]), load_pair(s.row + s.xs[i + k + 1])); };
    store(out + i, _mm_packus_epi16(pair_lerp(two(0), _mm_unpacklo_epi32(w, w)), pair_lerp(two(2), _mm_unpackhi_epi32(w, w))));
  }
  for (; i < n; ++i) out[i] = plain::row_texel(s, i);
}

void lerp_rows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t f) {
  const __m128i w = _mm_set1_epi16(static_cast<short>(f));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i x = load(a + i), y = load(b + i);
    store(out + i, _mm_packus_epi16(lerp(lo16(x), lo16(y), w), lerp(hi16(x), hi16(y), w)));
  }
  plain::lerp_rows(out + i, a + i, b + i, n - i, f);
}

// Samples of a source at least two texels wide and high: each pixel's four texels in two
// loads of two, the pair at the last column or row moved one back with its weight on the
// second (the same blend, as a weight of 0 falls only on the last).
void affine_sample_pairs(uint32_t* out, int n, const AffineSample& s) {
  int64_t su = s.su, sv = s.sv;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i top[4], bottom[4];
    alignas(16) int32_t fx[4], fy[4];
    for (int k = 0; k < 4; ++k, su += s.du, sv += s.dv) {
      const int32_t cu = static_cast<int32_t>(std::clamp<int64_t>(su, s.ux0, s.ux1));
      const int32_t cv = static_cast<int32_t>(std::clamp<int64_t>(sv, s.vy0, s.vy1));
      int ix = cu >> 16, iy = cv >> 16;
      fx[k] = (cu >> 8) & 0xFF;
      fy[k] = (cv >> 8) & 0xFF;
      if (ix == s.lx1) --ix, fx[k] = 256;
      if (iy == s.ly1) --iy, fy[k] = 256;
      const uint32_t* p = s.px + static_cast<ptrdiff_t>(iy) * s.stride + ix;
      top[k] = load_pair(p);
      bottom[k] = load_pair(p + s.stride);
    }
    __m128i fxl, fxh, fyl, fyh;
    spread(_mm_load_si128(reinterpret_cast<const __m128i*>(fx)), fxl, fxh);
    spread(_mm_load_si128(reinterpret_cast<const __m128i*>(fy)), fyl, fyh);
    const __m128i lo = lerp(pair_lerp(_mm_unpacklo_epi64(top[0], top[1]), fxl), pair_lerp(_mm_unpacklo_epi64(bottom[0], bottom[1]), fxl), fyl);
    const __m128i hi = lerp(pair_lerp(_mm_unpacklo_epi64(top[2], top[3]), fxh), pair_lerp(_mm_unpacklo_epi64(bottom[2], bottom[3]), fxh), fyh);
    store(out + i, _mm_packus_epi16(lo, hi));
  }
  AffineSample rest = s;
  rest.su = su;
  rest.sv = sv;
  plain::affine_sample(out + i, n - i, rest);
}

void affine_sample(uint32_t* out, int n, const AffineSample& s) {
  if (s.ux0 != s.ux1 && s.vy0 != s.vy1) {
    affine_sample_pairs(out, n, s);
    return;
  }
  int64_t su = s.su, sv = s.sv;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    plain::Quad q[4];
    for (int k = 0; k < 4; ++k, su += s.du, sv += s.dv) q[k] = plain::affine_quad(s, su, sv);
    auto lanes = [&](uint32_t plain::Quad::*m) {
      return _mm_set_epi32(static_cast<int>(q[3].*m), static_cast<int>(q[2].*m), static_cast<int>(q[1].*m),
                           static_cast<int>(q[0].*m));
    };
    __m128i fxl, fxh, fyl, fyh;
    spread(lanes(&plain::Quad::fx), fxl, fxh);
    spread(lanes(&plain::Quad::fy), fyl, fyh);
    store(out + i, bilinear(lanes(&plain::Quad::p00), lanes(&plain::Quad::p01), lanes(&plain::Quad::p10),
                            lanes(&plain::Quad::p11), fxl, fxh, fyl, fyh));
  }
  AffineSample rest = s;
  rest.su = su;
  rest.sv = sv;
  plain::affine_sample(out + i, n - i, rest);
}

constexpr Kernels KERNELS{fill, fill_over, blend, row_sample, lerp_rows, affine_sample};

}  // namespace sse2

#endif

namespace {

const Kernels* table(int w) {
#ifdef SERENIGMA_X86
  if (w >= SSE2) return &sse2::KERNELS;
#endif
  (void)w;
  return &plain::KERNELS;
}

int available() {
#ifdef SERENIGMA_X86
  return SSE2;
#else
  return PLAIN;
#endif
}

struct InUse {
  std::atomic<const Kernels*> k{table(available())};
  std::atomic<int> w{available()};
};
InUse& in_use() {
  static InUse u;
  return u;
}

}  // namespace

int widest() { return available(); }
const Kernels& kernels() { return *in_use().k.load(std::memory_order_relaxed); }
int width() { return in_use().w.load(std::memory_order_relaxed); }
int use_width(int w) {
  const int got = std::clamp(w, PLAIN, widest());
  in_use().k.store(table(got), std::memory_order_relaxed);
  in_use().w.store(got, std::memory_order_relaxed);
  return got;
}

}  // namespace eng::canvas::spans

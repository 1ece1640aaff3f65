#pragma once
// Private to the rasterizer: the inner loops, in one table per instruction set. The table
// is chosen once from the CPU; every table gives the same bits as the scalar one, which
// stays as the reference (and is what machines without the vector units run).

#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"

namespace eng::raster {

struct Modulation;
struct ColumnTap;
struct Texels;

struct Kernels {
  const char* name;
  // dst = src over dst.
  void (*over)(Pixel* dst, const Pixel* src, int n);
  // A rectangle of src over dst, modulated first when m is given: over (or modulateOver) on
  // each of h rows of w pixels, with the rows' strides in pixels. For narrow draws (glyphs,
  // small sprites), where a call per row costs as much as the row.
  void (*overRect)(Pixel* dst, ptrdiff_t dstStride, const Pixel* src, ptrdiff_t srcStride, int w,
                   int h, const Modulation* m);
  // dst = src + dst; dst = dst × (1 − src alpha).
  void (*add)(Pixel* dst, const Pixel* src, int n);
  void (*erase)(Pixel* dst, const Pixel* src, int n);
  // Source-alpha factors, additive or with one-minus-source-alpha.
  void (*srcAlpha)(Pixel* dst, const Pixel* src, int n, bool additive);
  void (*modulate)(Pixel* out, const Pixel* in, int n, const Modulation& m);
  // modulate then over, in one pass.
  void (*modulateOver)(Pixel* dst, const Pixel* src, int n, const Modulation& m);
  // Bilinear samples i of (s + i ds, t + i dt), none of which needs clamping.
  void (*fetchInterior)(Pixel* out, int n, const Texels& tex, int32_t s, int32_t t, int32_t ds,
                        int32_t dt);
  void (*fetchAxisAligned)(Pixel* out, int n, const ColumnTap* taps, const Pixel* row0,
                           const Pixel* row1, uint32_t fy);
  // dst = src: opaque texels over anything.
  void (*copy)(Pixel* dst, const Pixel* src, int n);
  // n copies of p.
  void (*fill)(Pixel* dst, size_t n, Pixel p);
  // n copies of p, written past the caches: for pixels nothing else in the frame touches,
  // which then cost one trip to memory instead of a read for ownership and a write back.
  void (*fillStreaming)(Pixel* dst, size_t n, Pixel p);
};

const Kernels& scalarKernels();
const Kernels* sse2Kernels();  // null where the build has no SSE2
const Kernels* avx2Kernels();  // null where the build or the CPU has no AVX2

// The table in use: the best the CPU offers, unless a test chose another.
const Kernels& kernels();

enum class KernelSet { Scalar, Sse2, Avx2, Best };
// Switches the table (for tests and benchmarks); false, and no change, when unavailable.
bool useKernels(KernelSet set);

}  // namespace eng::raster

/*
 * Computes repeatable gradient noise in one, two and three dimensions, and sums of it at several
 * scales. The noise functions first refill the shared tables if a size change left them stale,
 * then split each coordinate into a lattice cell and offsets, pick corner gradients through the
 * permutation p, and blend the corner values along smooth curves. The pattern repeats after
 * tableSize cells on each axis.
 */
#include "gui/noise.h"

#include <math.h>
#include <stdint.h>

namespace {

const int kMaxSize = 256;
const int kTableLength = 2 * kMaxSize + 2;

int tableSize = 4;
int mask = 3;
bool rebuild = true;
int p[kTableLength];
double g1[kTableLength];
double g2[kTableLength][2];
double g3[kTableLength][3];

// The tables' generator: a 32-bit linear congruential generator.
uint32_t lcgState;
int draw() {
  lcgState = lcgState * 214013u + 2531011u;
  return static_cast<int>((lcgState >> 16) & 0x7FFF);
}
double gradientComponent() {
  // Gives steps of 1 / tableSize from -1 up to just below 1: with size 4, a draw of 13 gives 13 %
  // 8 - 4 = 1, so 0.25.
  return static_cast<double>((draw() % (2 * tableSize)) - tableSize) / tableSize;
}

void ensureTables() {
  if (rebuild) {
    rebuild = false;
    initNoiseTables();
  }
}

// One axis value's lattice cell: corners b0, b1 and offsets r0, r1. The cell
// is the floor of c + 4096 (the same as truncation for c >= -4096), taken
// modulo the period; values too large for a 64-bit integer are reduced in
// floating point first.
struct Lattice {
  int b0, b1;
  double r0, r1;
};
Lattice lattice(double c) {
  double t = c + 4096;
  double cell = floor(t);
  int64_t index;
  if (fabs(cell) < 4e18) {
    index = static_cast<int64_t>(cell);
  } else {
    // 256 is a multiple of every size setNoiseTableSize accepts, so this reduction leaves the
    // result of the later mask unchanged.
    double m = fmod(cell, static_cast<double>(kMaxSize));
    index = static_cast<int64_t>(m < 0 ? m + kMaxSize : m);
  }
  Lattice l;
  // Masking works as modulo because the size is a power of two. With size 4, c = -0.25 gives t =
  // 4095.75, cell 4095, b0 = 3, b1 = 0, r0 = 0.75 and r1 = -0.25.
  l.b0 = static_cast<int>(index & mask);
  l.b1 = (l.b0 + 1) & mask;
  l.r0 = t - cell;
  l.r1 = l.r0 - 1;
  return l;
}

// Rises from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
// 0.25 maps to 0.15625.
double sCurve(double r) { return r * r * (3 - 2 * r); }
double lerp(double w, double a, double b) { return a + w * (b - a); }

double dot2(const double* g, double x, double y) { return x * g[0] + y * g[1]; }
double dot3(const double* g, double x, double y, double z) { return x * g[0] + y * g[1] + z * g[2]; }

}  // namespace

bool setNoiseTableSize(int n) {
  if (n < 1 || n > kMaxSize || (n & (n - 1)) != 0) return false;
  tableSize = n;
  mask = n - 1;
  rebuild = true;
  return true;
}

int getNoiseTableSize() { return tableSize; }

void initNoiseTables() {
  const int b = tableSize;
  // The fixed seed gives identical tables on each rebuild for a given size, as long as the order
  // of the draws below is kept.
  lcgState = 30757;
  for (int i = 0; i < b; ++i) {
    p[i] = i;
    g1[i] = gradientComponent();
    g2[i][0] = gradientComponent();
    g2[i][1] = gradientComponent();
    normalize2D(g2[i]);
    g3[i][0] = gradientComponent();
    g3[i][1] = gradientComponent();
    g3[i][2] = gradientComponent();
    normalize3D(g3[i]);
  }
  for (int i = b - 1; i > 0; --i) {
    int j = draw() % b;
    int k = p[i];
    p[i] = p[j];
    p[j] = k;
  }
  // The repeat past b lets p[i + ly.b0] and g3[b00 + lz.b0], whose indices reach 2b - 2, be read
  // without another mask.
  for (int i = 0; i < b + 2; ++i) {
    p[b + i] = p[i];
    g1[b + i] = g1[i];
    g2[b + i][0] = g2[i][0];
    g2[b + i][1] = g2[i][1];
    g3[b + i][0] = g3[i][0];
    g3[b + i][1] = g3[i][1];
    g3[b + i][2] = g3[i][2];
  }
}

void normalize2D(double v[2]) {
  double s = sqrt(v[0] * v[0] + v[1] * v[1]);
  v[0] /= s;
  v[1] /= s;
}

void normalize3D(double v[3]) {
  double s = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  v[0] /= s;
  v[1] /= s;
  v[2] /= s;
}

double noise1D(double x) {
  ensureTables();
  // NaN and infinity have no lattice cell, and converting them to an integer is undefined.
  if (!std::isfinite(x)) return 0;
  Lattice lx = lattice(x);
  double u = lx.r0 * g1[p[lx.b0]];
  double v = lx.r1 * g1[p[lx.b1]];
  return lerp(sCurve(lx.r0), u, v);
}

double noise2D(const double v[2]) {
  ensureTables();
  if (!std::isfinite(v[0]) || !std::isfinite(v[1])) return 0;
  Lattice lx = lattice(v[0]), ly = lattice(v[1]);
  int i = p[lx.b0], j = p[lx.b1];
  int b00 = p[i + ly.b0], b10 = p[j + ly.b0], b01 = p[i + ly.b1], b11 = p[j + ly.b1];
  double sx = sCurve(lx.r0), sy = sCurve(ly.r0);
  double a = lerp(sx, dot2(g2[b00], lx.r0, ly.r0), dot2(g2[b10], lx.r1, ly.r0));
  double b = lerp(sx, dot2(g2[b01], lx.r0, ly.r1), dot2(g2[b11], lx.r1, ly.r1));
  return lerp(sy, a, b);
}

double noise3D(const double v[3]) {
  ensureTables();
  if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return 0;
  Lattice lx = lattice(v[0]), ly = lattice(v[1]), lz = lattice(v[2]);
  int i = p[lx.b0], j = p[lx.b1];
  int b00 = p[i + ly.b0], b10 = p[j + ly.b0], b01 = p[i + ly.b1], b11 = p[j + ly.b1];
  double sx = sCurve(lx.r0), sy = sCurve(ly.r0), sz = sCurve(lz.r0);
  double c = lerp(sy, lerp(sx, dot3(g3[b00 + lz.b0], lx.r0, ly.r0, lz.r0), dot3(g3[b10 + lz.b0], lx.r1, ly.r0, lz.r0)),
                  lerp(sx, dot3(g3[b01 + lz.b0], lx.r0, ly.r1, lz.r0), dot3(g3[b11 + lz.b0], lx.r1, ly.r1, lz.r0)));
  double d = lerp(sy, lerp(sx, dot3(g3[b00 + lz.b1], lx.r0, ly.r0, lz.r1), dot3(g3[b10 + lz.b1], lx.r1, ly.r0, lz.r1)),
                  lerp(sx, dot3(g3[b01 + lz.b1], lx.r0, ly.r1, lz.r1), dot3(g3[b11 + lz.b1], lx.r1, ly.r1, lz.r1)));
  return lerp(sz, c, d);
}

// Octave i samples x * beta^i and is divided by alpha^i: with both 2 and n = 3 the sum is noise(x)
// + noise(2x) / 2 + noise(4x) / 4. An n of 0 or less gives 0.
double fractalNoise1D(double x, double alpha, double beta, int n) {
  double sum = 0, scale = 1;
  for (int i = 0; i < n; ++i) {
    sum += noise1D(x) / scale;
    scale *= alpha;
    x *= beta;
  }
  return sum;
}

double fractalNoise2D(double x, double y, double alpha, double beta, int n) {
  double sum = 0, scale = 1;
  for (int i = 0; i < n; ++i) {
    double v[2] = {x, y};
    sum += noise2D(v) / scale;
    scale *= alpha;
    x *= beta;
    y *= beta;
  }
  return sum;
}

double fractalNoise3D(double x, double y, double z, double alpha, double beta, int n) {
  double sum = 0, scale = 1;
  for (int i = 0; i < n; ++i) {
    double v[3] = {x, y, z};
    sum += noise3D(v) / scale;
    scale *= alpha;
    x *= beta;
    y *= beta;
    z *= beta;
  }
  return sum;
}

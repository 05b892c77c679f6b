#include "gui/jpeg_decoder.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "gui/gl_enums.h"
#include "gui/image.h"

namespace {

// Natural (row-major) position of each coefficient in zig-zag order.
const uint8_t kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

const int kFastBits = 9;

// One Huffman table: a direct look-up of the next 9 bits for codes of up to
// 9 bits, and the canonical code ranges per length for the longer ones.
struct HuffmanTable {
  bool defined = false;
  uint16_t fast[1 << kFastBits];  // (length << 8) | symbol; 0: no code of <= 9 bits
  // For AC tables: a coefficient whose code and value bits together fit in
  // 9 bits, decoded at once (length 0: take the general way).
  struct FastCoefficient {
    int16_t value;
    uint8_t run;
    uint8_t length;
  } fastAc[1 << kFastBits];
  int32_t maxCode[17];            // largest code of each length, -1 when none
  int32_t minCode[17];
  int valueIndex[17];             // index in `values` of the first code of each length
  uint8_t values[256];

  // Builds the table from the 16 code counts and the symbols; false when
  // the counts are impossible (more than 256 symbols, codes that overflow
  // their length).
  bool build(const uint8_t counts[16], const uint8_t* symbols, int total) {
    if (total > 256) return false;
    memset(fast, 0, sizeof fast);
    memcpy(values, symbols, size_t(total));
    int32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
      valueIndex[length] = k;
      minCode[length] = code;
      for (int i = 0; i < counts[length - 1]; ++i, ++k, ++code) {
        if (code >= (1 << length)) return false;  // more codes than the length has
        if (length <= kFastBits) {
          int first = code << (kFastBits - length), n = 1 << (kFastBits - length);
          for (int j = 0; j < n; ++j) fast[first + j] = uint16_t((length << 8) | values[k]);
        }
      }
      maxCode[length] = counts[length - 1] ? code - 1 : -1;
      code <<= 1;
    }
    for (int i = 0; i < (1 << kFastBits); ++i) {
      fastAc[i] = FastCoefficient{0, 0, 0};
      int length = fast[i] >> 8, rs = fast[i] & 0xFF, size = rs & 15;
      if (length == 0 || size == 0 || length + size > kFastBits) continue;
      int bits = (i >> (kFastBits - length - size)) & ((1 << size) - 1);
      int value = (bits >> (size - 1)) ? bits : bits - ((1 << size) - 1);
      fastAc[i] = FastCoefficient{int16_t(value), uint8_t(rs >> 4), uint8_t(length + size)};
    }
    defined = true;
    return true;
  }
};

// For buffers taken with malloc or calloc.
struct Free {
  void operator()(void* p) const { free(p); }
};

struct Component {
  int id = 0;
  int h = 1, v = 1;     // sampling factors
  int quantTable = 0;
  int dcTable = 0, acTable = 0;
  int32_t predictor = 0;
  // The samples (+ 128) of the current row of MCUs: 8 x v rows of
  // `stride` = 8 x h x MCUs per row samples.
  std::unique_ptr<float, Free> plane;
  int stride = 0;
};

// The inverse DCT's basis: c[x][u] = C(u)/2 * cos((2x + 1) u pi / 16), and
// its transpose t[u][x] for the row pass.
struct Basis {
  float c[8][8];
  float t[8][8];
  Basis() {
    for (int x = 0; x < 8; ++x)
      for (int u = 0; u < 8; ++u) {
        double cu = u == 0 ? 1.0 / sqrt(2.0) : 1.0;
        float value = float(cu / 2.0 * cos((2.0 * x + 1.0) * u * M_PI / 16.0));
        c[x][u] = value;  // (one assignment each: GCC 12 -O2 drops a chained one here)
        t[u][x] = value;
      }
  }
};
const Basis kBasis;

class Decoder {
 public:
  Decoder(const unsigned char* bytes, size_t size) : data_(bytes), size_(size) {}
  bool decode(Image* image);

 private:
  // Marker segments.
  int byte() { return pos_ < size_ ? data_[pos_++] : (ended_ = true, 0); }
  int word() {
    int hi = byte();
    return (hi << 8) | byte();
  }
  bool readFrame(size_t length);
  bool readHuffmanTables(size_t length);
  bool readQuantTables(size_t length);
  bool readScan(size_t length);
  bool decodeScan(Image* image);

  // Entropy-coded data.
  void refill();
  uint32_t peek16() {
    if (bits_ < 32) refill();
    return uint32_t(buffer_ >> 48);
  }
  void consume(int n) {
    buffer_ <<= n;
    bits_ -= n;
  }
  int32_t receiveExtend(int n);
  inline int decodeSymbol(const HuffmanTable& table) __attribute__((always_inline));
  bool decodeBlock(Component& c, float* out, int stride);
  bool overrun() const { return phantomBytes_ * 8 > bits_; }

  void storeMcuRow(unsigned char* pixels, int mcuY);

  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ended_ = false;

  uint64_t buffer_ = 0;  // next bits, most significant first
  int bits_ = 0;         // valid bits in buffer_
  int phantomBytes_ = 0; // zero bytes appended past the end of the data

  HuffmanTable dc_[2], ac_[2];
  float quantScale_[4][64];  // the quantisation tables in zig-zag order, as floats
  float block_[64] = {};
  bool quantDefined_[4] = {false, false, false, false};
  Component comp_[3];
  int components_ = 0;
  bool frameSeen_ = false;
  int width_ = 0, height_ = 0;
  int mcuWidth_ = 8, mcuHeight_ = 8, mcusPerRow_ = 0, mcusPerColumn_ = 0;
  int restartInterval_ = 0;
  bool jfifChecked_ = false;
};

bool Decoder::decode(Image* image) {
  if (byte() != 0xFF || byte() != 0xD8) return false;
  while (!ended_) {
    if (byte() != 0xFF) return false;
    int marker = byte();
    while (marker == 0xFF) marker = byte();  // fill bytes
    if (ended_) return false;
    if (marker == 0xD9) return false;  // end of image before any scan
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no segment
    int length = word();
    if (ended_ || length < 2 || size_t(length - 2) > size_ - pos_) return false;
    size_t body = size_t(length - 2), start = pos_;
    switch (marker) {
      case 0xC0:
        if (!readFrame(body)) return false;
        break;
      case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        return false;  // not a baseline Huffman frame
      case 0xC4:
        if (!readHuffmanTables(body)) return false;
        break;
      case 0xDB:
        if (!readQuantTables(body)) return false;
        break;
      case 0xDD:
        if (body != 2) return false;
        restartInterval_ = word();
        break;
      case 0xE0:
        if (!jfifChecked_) {
          jfifChecked_ = true;
          if (body < 4 || memcmp(data_ + pos_, "JFIF", 4) != 0) return false;
        }
        break;
      case 0xDA:
        return readScan(body) && decodeScan(image);
      default:
        break;
    }
    pos_ = start + body;
  }
  return false;
}

bool Decoder::readFrame(size_t length) {
  if (length < 6) return false;
  int precision = byte();
  height_ = word();
  width_ = word();
  components_ = byte();
  if (precision != 8 || (components_ != 1 && components_ != 3)) return false;
  if (length != size_t(6 + 3 * components_)) return false;
  if (width_ == 0 || height_ == 0 || width_ > Image::MAX_SIDE || height_ > Image::MAX_SIDE)
    return false;
  for (int i = 0; i < components_; ++i) {
    Component& c = comp_[i];
    c.id = byte();
    int sampling = byte();
    c.h = sampling >> 4;
    c.v = sampling & 15;
    c.quantTable = byte();
    if (c.id != i + 1 || c.h < 1 || c.h > 2 || c.v < 1 || c.v > 2 || c.quantTable > 3) return false;
  }
  if (components_ == 3) {
    for (int i = 1; i < 3; ++i) {
      const Component& c = comp_[i];
      bool hOk = c.h == comp_[0].h || 2 * c.h == comp_[0].h;
      bool vOk = c.v == comp_[0].v || 2 * c.v == comp_[0].v;
      if (!hOk || !vOk) return false;
    }
    mcuWidth_ = comp_[0].h == 1 ? 8 : 16;
    mcuHeight_ = comp_[0].v == 1 ? 8 : 16;
  } else {
    // A single component is coded block by block, whatever its factors.
    comp_[0].h = comp_[0].v = 1;
    mcuWidth_ = mcuHeight_ = 8;
  }
  mcusPerRow_ = (width_ + mcuWidth_ - 1) / mcuWidth_;
  mcusPerColumn_ = (height_ + mcuHeight_ - 1) / mcuHeight_;
  frameSeen_ = true;
  return true;
}

bool Decoder::readHuffmanTables(size_t length) {
  size_t end = pos_ + length;
  while (pos_ < end) {
    if (end - pos_ < 17) return false;
    int selector = byte();
    if (selector != 0x00 && selector != 0x01 && selector != 0x10 && selector != 0x11) return false;
    uint8_t counts[16];
    int total = 0;
    for (int i = 0; i < 16; ++i) total += counts[i] = uint8_t(byte());
    if (size_t(total) > end - pos_) return false;
    HuffmanTable& table = (selector >> 4) ? ac_[selector & 1] : dc_[selector & 1];
    if (!table.build(counts, data_ + pos_, total)) return false;
    pos_ += size_t(total);
  }
  return true;
}

bool Decoder::readQuantTables(size_t length) {
  size_t end = pos_ + length;
  while (pos_ < end) {
    int info = byte();
    int number = info & 15;
    bool wide = (info & 0x10) != 0;
    if (number > 3 || end - pos_ < (wide ? 128u : 64u)) return false;
    for (int i = 0; i < 64; ++i) quantScale_[number][i] = float(wide ? word() : byte());
    quantDefined_[number] = true;
  }
  return true;
}

bool Decoder::readScan(size_t length) {
  if (!frameSeen_ || length < 1) return false;
  int count = byte();
  if (count != components_ || length != size_t(4 + 2 * count)) return false;
  for (int i = 0; i < count; ++i) {
    Component& c = comp_[i];
    int id = byte(), tables = byte();
    c.dcTable = tables >> 4;
    c.acTable = tables & 15;
    if (id != c.id || c.dcTable > 1 || c.acTable > 1) return false;
    if (!dc_[c.dcTable].defined || !ac_[c.acTable].defined || !quantDefined_[c.quantTable])
      return false;
    c.predictor = 0;
  }
  int spectralStart = byte(), spectralEnd = byte();
  byte();  // successive approximation, not used by baseline files
  return spectralStart == 0 && spectralEnd == 63;
}

// Appends bytes to the bit buffer until it holds at least 57 bits. After a
// 0xFF byte the byte that follows is skipped (a stuffed zero, or a marker's
// code byte). Past the end of the data, zero bytes are appended and counted.
void Decoder::refill() {
  while (bits_ <= 56) {
    unsigned b = 0;
    if (pos_ < size_) {
      b = data_[pos_++];
      if (b == 0xFF && pos_ < size_) ++pos_;
    } else {
      ++phantomBytes_;
    }
    buffer_ |= uint64_t(b) << (56 - bits_);
    bits_ += 8;
  }
}

int32_t Decoder::receiveExtend(int n) {
  if (n == 0) return 0;
  if (bits_ < n) refill();
  uint32_t v = uint32_t(buffer_ >> (64 - n));
  consume(n);
  return (v >> (n - 1)) ? int32_t(v) : int32_t(v) - ((1 << n) - 1);
}

// The next symbol, or -1 for bits that no code of the table starts.
inline int Decoder::decodeSymbol(const HuffmanTable& table) {
  uint32_t next = peek16();
  uint16_t entry = table.fast[next >> (16 - kFastBits)];
  if (entry) {
    consume(entry >> 8);
    return entry & 0xFF;
  }
  for (int length = kFastBits + 1; length <= 16; ++length) {
    int32_t code = int32_t(next >> (16 - length));
    if (code <= table.maxCode[length] && code >= table.minCode[length]) {
      consume(length);
      return table.values[table.valueIndex[length] + code - table.minCode[length]];
    }
  }
  return -1;
}

// Decodes one block into an 8 x 8 area of `out` (row stride `stride`): the
// coefficients, their dequantisation and the inverse DCT, + 128.
bool Decoder::decodeBlock(Component& c, float* out, int stride) {
  float* block = block_;  // all zeros between blocks
  uint8_t columns[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // bit u of row v: entry (v, u) is not 0
  uint8_t rows = 0;                               // bit v: row v has an entry that is not 0
  const float* q = quantScale_[c.quantTable];

  int s = decodeSymbol(dc_[c.dcTable]);
  if (s < 0 || s > 11) return false;
  c.predictor = int32_t(uint32_t(c.predictor) + uint32_t(receiveExtend(s)));
  if (c.predictor != 0) {
    block[0] = float(c.predictor) * q[0];
    columns[0] = 1;
    rows = 1;
  }
  const HuffmanTable& ac = ac_[c.acTable];
  for (int k = 1; k < 64;) {
    int32_t value;
    const HuffmanTable::FastCoefficient fast = ac.fastAc[peek16() >> (16 - kFastBits)];
    if (fast.length) {
      consume(fast.length);
      k += fast.run;
      value = fast.value;
    } else {
      int rs = decodeSymbol(ac);
      if (rs < 0) return false;
      if (rs == 0) break;
      if (rs == 0xF0) {
        k += 16;
        continue;
      }
      k += rs >> 4;
      value = receiveExtend(rs & 15);
    }
    if (k <= 63 && value != 0) {
      int at = kZigZag[k];
      block[at] = float(value) * q[k];
      columns[at >> 3] |= uint8_t(1 << (at & 7));
      rows |= uint8_t(1 << (at >> 3));
    }
    ++k;
  }

  // Rows, then columns, each sum taken in increasing frequency and stopped
  // after its last input that is not zero: the rest would add only zeros. So
  // a row whose seven AC inputs are zero is its DC input times the first
  // basis value, and when only the first row holds inputs so is every column.
  const float c0 = kBasis.c[0][0];
  float temp[64];
  for (int v = 0; v < 8; ++v) {
    const float* in = block + 8 * v;
    float* t = temp + 8 * v;
    if (!(columns[v] & 0xFE)) {
      float d = in[0] * c0;
      for (int x = 0; x < 8; ++x) t[x] = d;
      continue;
    }
    const int lastU = 31 - __builtin_clz(columns[v]);
    for (int x = 0; x < 8; ++x) t[x] = in[0] * kBasis.t[0][x];
    for (int u = 1; u <= lastU; ++u) {
      float w = in[u];
      const float* basis = kBasis.t[u];
      for (int x = 0; x < 8; ++x) t[x] += w * basis[x];
    }
  }
  for (int v = 0; v < 8; ++v)
    if (columns[v])
      for (int u = 0; u < 8; ++u) block[8 * v + u] = 0.0f;
  if ((rows & 0xFE) == 0) {
    float row[8];
    for (int x = 0; x < 8; ++x) row[x] = temp[x] * c0 + 128.0f;
    for (int y = 0; y < 8; ++y) memcpy(out + y * stride, row, sizeof row);
    return true;
  }
  const int lastV = 31 - __builtin_clz(rows);
  float sum[64];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) sum[8 * y + x] = temp[x] * kBasis.c[y][0];
  for (int v = 1; v <= lastV; ++v) {
    const float* t = temp + 8 * v;
    for (int y = 0; y < 8; ++y) {
      const float w = kBasis.c[y][v];
      for (int x = 0; x < 8; ++x) sum[8 * y + x] += t[x] * w;
    }
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) out[y * stride + x] = sum[8 * y + x] + 128.0f;
  return true;
}

// Truncation toward zero, clamped to 0..255.
inline unsigned char toByte(float v) {
  v = v > 0.0f ? v : 0.0f;
  v = v < 255.0f ? v : 255.0f;
  return (unsigned char)(int)v;
}

// 16 chrominance values - 128 for 16 pixels: each sample once, or each
// twice for a half factor.
void chroma16(const float* samples, bool half, float* out) {
#ifdef __SSE2__
  const __m128 offset = _mm_set1_ps(128.0f);
  if (half) {
    for (int i = 0; i < 2; ++i) {
      __m128 v = _mm_sub_ps(_mm_loadu_ps(samples + 4 * i), offset);
      _mm_storeu_ps(out + 8 * i, _mm_unpacklo_ps(v, v));
      _mm_storeu_ps(out + 8 * i + 4, _mm_unpackhi_ps(v, v));
    }
  } else {
    for (int i = 0; i < 4; ++i) _mm_storeu_ps(out + 4 * i, _mm_sub_ps(_mm_loadu_ps(samples + 4 * i), offset));
  }
#else
  for (int i = 0; i < 16; ++i) out[i] = samples[half ? i >> 1 : i] - 128.0f;
#endif
}

// 16 pixels from YCbCr (chrominance already - 128) to blue, green and red
// bytes, each pixel as the word blue | green << 8 | red << 16: the JFIF
// equations in single precision, truncated toward zero and clamped to 0..255.
void toBgr16(const float* y, const float* cb, const float* cr, uint32_t* words) {
#ifdef __SSE2__
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
  const __m128 kB = _mm_set1_ps(1.772f), kGb = _mm_set1_ps(0.34414f);
  const __m128 kGr = _mm_set1_ps(0.71414f), kR = _mm_set1_ps(1.402f);
  for (int i = 0; i < 4; ++i) {
    __m128 Y = _mm_loadu_ps(y + 4 * i), Cb = _mm_loadu_ps(cb + 4 * i), Cr = _mm_loadu_ps(cr + 4 * i);
    __m128 B = _mm_add_ps(Y, _mm_mul_ps(kB, Cb));
    __m128 G = _mm_sub_ps(_mm_sub_ps(Y, _mm_mul_ps(kGb, Cb)), _mm_mul_ps(kGr, Cr));
    __m128 R = _mm_add_ps(Y, _mm_mul_ps(kR, Cr));
    __m128i b = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(B, zero), top));
    __m128i g = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(G, zero), top));
    __m128i r = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(R, zero), top));
    __m128i word = _mm_or_si128(b, _mm_or_si128(_mm_slli_epi32(g, 8), _mm_slli_epi32(r, 16)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + 4 * i), word);
  }
#else
  for (int i = 0; i < 16; ++i) {
    words[i] = uint32_t(toByte(y[i] + 1.772f * cb[i])) |
               uint32_t(toByte(y[i] - 0.34414f * cb[i] - 0.71414f * cr[i])) << 8 |
               uint32_t(toByte(y[i] + 1.402f * cr[i])) << 16;
  }
#endif
}

// One image row from YCbCr samples to blue, green, red bytes, 16 pixels at
// a time (the planes are padded to whole groups of 16).
void convertRow(unsigned char* out, const float* Y, const float* B, bool halfB, const float* R,
                bool halfR, int width) {
  for (int x0 = 0; x0 < width; x0 += 16) {
    float cb[16], cr[16];
    chroma16(B + (halfB ? x0 / 2 : x0), halfB, cb);
    chroma16(R + (halfR ? x0 / 2 : x0), halfR, cr);
    uint32_t words[16];
    toBgr16(Y + x0, cb, cr, words);
    const int n = width - x0 < 16 ? width - x0 : 16;
    unsigned char* o = out + 3 * x0;
    // Each pixel but the row's last is stored as 4 bytes, whose fourth the
    // next pixel overwrites.
    const int wide = x0 + n < width ? n : n - 1;
    for (int i = 0; i < wide; ++i) memcpy(o + 3 * i, &words[i], 4);
    for (int i = wide; i < n; ++i) {
      o[3 * i] = uint8_t(words[i]);
      o[3 * i + 1] = uint8_t(words[i] >> 8);
      o[3 * i + 2] = uint8_t(words[i] >> 16);
    }
  }
}

// Writes the image rows of one row of MCUs, bottom row first.
void Decoder::storeMcuRow(unsigned char* pixels, int mcuY) {
  const int y0 = mcuY * mcuHeight_;
  const int h = height_ - y0 < mcuHeight_ ? height_ - y0 : mcuHeight_;
  const Component& luma = comp_[0];
  if (components_ == 1) {
    for (int yo = 0; yo < h; ++yo) {
      unsigned char* row = pixels + size_t(height_ - 1 - (y0 + yo)) * width_;
      const float* Y = luma.plane.get() + size_t(yo) * luma.stride;
      for (int x0 = 0; x0 < width_; x0 += 16) {
        unsigned char grey[16];
        for (int i = 0; i < 16; ++i) grey[i] = toByte(Y[x0 + i]);
        memcpy(row + x0, grey, size_t(width_ - x0 < 16 ? width_ - x0 : 16));
      }
    }
    return;
  }
  // A chrominance factor equal to luminance's reads the same place, half of
  // it reads every sample twice (the offset's half, rounded down).
  const Component &cb = comp_[1], &cr = comp_[2];
  const bool halfBh = cb.h != luma.h, halfBv = cb.v != luma.v;
  const bool halfRh = cr.h != luma.h, halfRv = cr.v != luma.v;
  for (int yo = 0; yo < h; ++yo) {
    unsigned char* row = pixels + size_t(height_ - 1 - (y0 + yo)) * width_ * 3;
    const float* Y = luma.plane.get() + size_t(yo) * luma.stride;
    const float* B = cb.plane.get() + size_t(halfBv ? yo / 2 : yo) * cb.stride;
    const float* R = cr.plane.get() + size_t(halfRv ? yo / 2 : yo) * cr.stride;
    convertRow(row, Y, B, halfBh, R, halfRh, width_);
  }
}

bool Decoder::decodeScan(Image* image) {
  // Every block takes at least two bits (a DC code and an end-of-block
  // code), so the entropy-coded bytes bound the blocks there can be: a frame
  // header that claims more fails before any pixel memory is taken.
  uint64_t blocksPerMcu = 0;
  for (int i = 0; i < components_; ++i) blocksPerMcu += uint64_t(comp_[i].h) * comp_[i].v;
  const uint64_t blocks = uint64_t(mcusPerRow_) * uint64_t(mcusPerColumn_) * blocksPerMcu;
  if (blocks * 2 > uint64_t(size_ - pos_) * 8) return false;
  const size_t bytes = size_t(width_) * height_ * components_;
  std::unique_ptr<unsigned char, Free> pixels(static_cast<unsigned char*>(malloc(bytes)));
  if (!pixels) return false;
  for (int i = 0; i < components_; ++i) {
    Component& c = comp_[i];
    // Rows padded to whole groups of 16 samples (zeros) for the conversion.
    c.stride = (8 * c.h * mcusPerRow_ + 15) / 16 * 16;
    c.plane.reset(static_cast<float*>(calloc(size_t(c.stride) * 8 * c.v, sizeof(float))));
    if (!c.plane) return false;
  }
  const int total = mcusPerRow_ * mcusPerColumn_;
  int sinceRestart = 0;
  bool ok = true;
  for (int m = 0; m < total && ok; ++m) {
    const int mcuX = m % mcusPerRow_;
    for (int i = 0; i < components_ && ok; ++i) {
      Component& c = comp_[i];
      float* origin = c.plane.get() + mcuX * 8 * c.h;
      for (int vb = 0; vb < c.v && ok; ++vb)
        for (int hb = 0; hb < c.h && ok; ++hb)
          ok = decodeBlock(c, origin + size_t(vb) * 8 * c.stride + hb * 8, c.stride);
    }
    if (!ok || overrun()) {
      ok = false;
      break;
    }
    if (mcuX == mcusPerRow_ - 1) storeMcuRow(pixels.get(), m / mcusPerRow_);
    if (restartInterval_ && ++sinceRestart == restartInterval_ && m + 1 < total) {
      consume(bits_ % 8);
      if (bits_ < 8) refill();
      if ((buffer_ >> 56) != 0xFF) ok = false;
      consume(8);
      for (int i = 0; i < components_; ++i) comp_[i].predictor = 0;
      sinceRestart = 0;
    }
  }
  // Decoding ends with the last MCU: what follows (an end-of-image marker,
  // or nothing when the file lost it) is not needed, but every bit decoded
  // must have come from the data.
  if (!ok || overrun()) return false;
  image->setWidth(uint16_t(width_));
  image->setHeight(uint16_t(height_));
  image->setComponents(components_);
  image->setFormat(components_ == 3 ? glenum::BGR : glenum::LUMINANCE);
  image->setInternalFormat(components_ == 3 ? glenum::RGB8 : glenum::LUMINANCE8);
  image->adoptData(pixels.release());
  return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* bytes, size_t size, Image* image) {
  if (!bytes || !image) return false;
  std::unique_ptr<Decoder> decoder(new (std::nothrow) Decoder(bytes, size));
  return decoder && decoder->decode(image);
}

// Writes the terrain's block pictures: A.bmp to Z.bmp (a dark letter on a
// light block) and gray.bmp (the T-maze's corridor block), each a 64 x 64
// uncompressed 24-bit BMP, into the folder given on the command line.
//
//   letter_images resource/images
//
// The letters come from the 5 x 7 bitmap font below, drawn 7 times larger.
// The output depends on nothing but this file, so the committed pictures
// can be checked against a fresh run.
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace {

const int kSize = 64;
const int kScale = 7;
const int kGlyphWidth = 5;
const int kGlyphHeight = 7;

// One glyph per letter, top row first; '#' is ink.
const char* const kGlyphs[26][kGlyphHeight] = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
};

struct Rgb {
  uint8_t r, g, b;
};

const Rgb kFace = {228, 222, 200};
const Rgb kEdge = {150, 142, 120};
const Rgb kInk = {40, 38, 52};
const Rgb kGrayFace = {128, 128, 128};
const Rgb kGrayEdge = {96, 96, 96};
const int kEdgeWidth = 2;

// A picture, top row first.
typedef std::vector<Rgb> Picture;

Picture block(Rgb face, Rgb edge) {
  Picture p(kSize * kSize, face);
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      if (x < kEdgeWidth || y < kEdgeWidth || x >= kSize - kEdgeWidth || y >= kSize - kEdgeWidth) {
        p[y * kSize + x] = edge;
      }
    }
  }
  return p;
}

Picture letter(int index) {
  Picture p = block(kFace, kEdge);
  const int left = (kSize - kGlyphWidth * kScale) / 2;
  const int top = (kSize - kGlyphHeight * kScale) / 2;
  for (int gy = 0; gy < kGlyphHeight; gy++) {
    for (int gx = 0; gx < kGlyphWidth; gx++) {
      if (kGlyphs[index][gy][gx] != '#') continue;
      for (int y = 0; y < kScale; y++) {
        for (int x = 0; x < kScale; x++) {
          p[(top + gy * kScale + y) * kSize + left + gx * kScale + x] = kInk;
        }
      }
    }
  }
  return p;
}

void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF);
}

// An uncompressed 24-bit BMP, bottom row first (64 x 3 bytes: no padding).
bool writeBmp(const std::string& path, const Picture& p) {
  const uint32_t offset = 14 + 40;
  const uint32_t rowBytes = kSize * 3;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + rowBytes * kSize);
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, kSize);
  put32(b, kSize);
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);                 // no compression
  put32(b, rowBytes * kSize);  // image size
  put32(b, 2835);              // 72 dots per inch
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  for (int y = kSize - 1; y >= 0; y--) {
    for (int x = 0; x < kSize; x++) {
      const Rgb& c = p[y * kSize + x];
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
  }
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == NULL) return false;
  bool ok = fwrite(b.data(), 1, b.size(), fp) == b.size();
  if (fclose(fp) != 0) ok = false;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "Usage: letter_images <folder>\n");
    return 1;
  }
  const std::string folder = argv[1];
  for (int i = 0; i < 26; i++) {
    const std::string path = folder + "/" + static_cast<char>('A' + i) + ".bmp";
    if (!writeBmp(path, letter(i))) {
      fprintf(stderr, "Cannot write %s\n", path.c_str());
      return 1;
    }
  }
  const std::string gray = folder + "/gray.bmp";
  if (!writeBmp(gray, block(kGrayFace, kGrayEdge))) {
    fprintf(stderr, "Cannot write %s\n", gray.c_str());
    return 1;
  }
  return 0;
}

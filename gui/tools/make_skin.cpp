// Draws the toolkit's skin: a 128 x 64 RGBA atlas of widget pictures, grey
// shapes whose alpha carries the form (widgets tint them with their colour;
// the marks are drawn white over the dark boxes):
//
//   (0, 0)-(32, 32)    check box: a dark rounded square with a light rim
//   (32, 0)-(64, 32)   check mark: a tick
//   (0, 32)-(32, 64)   radio button: a dark disc with a light rim
//   (32, 32)-(64, 64)  radio mark: a smaller disc
//   (64, 0)-(96, 32)   slider disc: a shaded disc
//
//   make_skin OUT.png
//
// Shapes are sampled four times per pixel in each direction, so the edges
// are smooth and the output is the same on every machine.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <functional>
#include <vector>

#include "gui/tools/write_png.h"

namespace {

const int kWidth = 128, kHeight = 64;

struct Rgba {
  float r, g, b, a;
};

// Coverage of one 32 x 32 tile by `inside`, in tile coordinates 0..32.
void drawTile(std::vector<unsigned char>* px, int tx, int ty,
              const std::function<bool(float, float, Rgba*)>& shape) {
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          Rgba c;
          if (shape(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4, &c)) {
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
          }
        }
      }
      unsigned char* p = &(*px)[(static_cast<size_t>(ty + y) * kWidth + tx + x) * 4];
      if (a > 0) {
        p[0] = static_cast<unsigned char>(lroundf(r / a * 255));
        p[1] = static_cast<unsigned char>(lroundf(g / a * 255));
        p[2] = static_cast<unsigned char>(lroundf(b / a * 255));
      }
      p[3] = static_cast<unsigned char>(lroundf(a / 16 * 255));
    }
  }
}

float roundedBoxDistance(float x, float y, float half, float radius) {
  float dx = fabsf(x - 16) - (half - radius), dy = fabsf(y - 16) - (half - radius);
  float ox = dx > 0 ? dx : 0, oy = dy > 0 ? dy : 0;
  return sqrtf(ox * ox + oy * oy) + fminf(fmaxf(dx, dy), 0) - radius;
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
  float t = (wx * vx + wy * vy) / (vx * vx + vy * vy);
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  float dx = wx - t * vx, dy = wy - t * vy;
  return sqrtf(dx * dx + dy * dy);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4, 0);
  drawTile(&px, 0, 0, [](float x, float y, Rgba* c) {
    float d = roundedBoxDistance(x, y, 15, 4);
    if (d > 0) return false;
    float shade = d > -2 ? 0.85f : 0.3f;
    *c = {shade, shade, shade, 1};
    return true;
  });
  drawTile(&px, 32, 0, [](float x, float y, Rgba* c) {
    float d = fminf(segmentDistance(x, y, 7, 17, 13, 24), segmentDistance(x, y, 13, 24, 25, 8));
    if (d > 2.6f) return false;
    *c = {1, 1, 1, 1};
    return true;
  });
  drawTile(&px, 0, 32, [](float x, float y, Rgba* c) {
    float d = hypotf(x - 16, y - 16) - 15;
    if (d > 0) return false;
    float shade = d > -2 ? 0.85f : 0.3f;
    *c = {shade, shade, shade, 1};
    return true;
  });
  drawTile(&px, 32, 32, [](float x, float y, Rgba* c) {
    if (hypotf(x - 16, y - 16) > 7) return false;
    *c = {1, 1, 1, 1};
    return true;
  });
  drawTile(&px, 64, 0, [](float x, float y, Rgba* c) {
    float d = hypotf(x - 16, y - 16);
    if (d > 15) return false;
    float shade = 1 - 0.45f * hypotf(x - 12, y - 11) / 20;
    *c = {shade, shade, shade, 1};
    return true;
  });

  return writeRgbaPng(argv[1], kWidth, kHeight, px.data()) ? 0 : 1;
}

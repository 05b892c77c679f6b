// Image decoding: a 2048 x 2048 RGBA PNG loaded through Image against a bare
// libpng read of the same file (target: Image within 1.2x), and run-length
// TGA decoding in megabytes of pixels per second. The files are made at
// start-up in the temporary folder. After the runs the ratio is printed.
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "benchmark/benchmark.h"
#include "gui/image.h"
#include "gui/logger.h"

namespace {

const int kSide = 2048;
std::string pngPath;
std::vector<unsigned char> rleTga;

// Smooth gradients with a little noise: compresses like a photograph-ish
// texture, not like a flat colour.
std::vector<unsigned char> picture(int components) {
  std::vector<unsigned char> px(size_t(kSide) * kSide * components);
  uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      int noise = int(seed >> 29);
      unsigned char* p = &px[(size_t(y) * kSide + x) * components];
      p[0] = uint8_t(x / 8 + noise);
      p[1] = uint8_t(y / 8 + noise);
      p[2] = uint8_t((x + y) / 16);
      if (components == 4) p[3] = uint8_t(255 - x / 16);
    }
  return px;
}

void makeFiles() {
  pngPath = "/tmp/kavra_image_bench_" + std::to_string(getpid()) + ".png";
  std::vector<unsigned char> rgba = picture(4);
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSide;
  image.height = kSide;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, pngPath.c_str(), 0, rgba.data(), 0, nullptr)) abort();

  // Run-length 32-bit TGA: runs of 1 to 16 equal pixels alternate with
  // literal packets of 1 to 16 pixels.
  rleTga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSide & 255, kSide >> 8, kSide & 255,
            kSide >> 8, 32, 8};
  size_t pixels = size_t(kSide) * kSide, done = 0;
  uint32_t seed = 99;
  while (done < pixels) {
    seed = seed * 1664525u + 1013904223u;
    size_t n = 1 + (seed >> 28);
    if (n > pixels - done) n = pixels - done;
    const unsigned char* p = &rgba[done * 4];
    if (seed & 0x100) {
      rleTga.push_back(uint8_t(127 + n));
      rleTga.insert(rleTga.end(), p, p + 4);
    } else {
      rleTga.push_back(uint8_t(n - 1));
      rleTga.insert(rleTga.end(), p, p + 4 * n);
    }
    done += n;
  }
}

void BM_PngThroughImage(benchmark::State& state) {
  for (auto _ : state) {
    Image image;
    if (!image.loadPNG(pngPath.c_str())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.getData());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

// The plainest libpng read of an 8-bit RGBA file into one buffer.
void BM_PngBareLibpng(benchmark::State& state) {
  for (auto _ : state) {
    FILE* f = fopen(pngPath.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) abort();
    png_init_io(png, f);
    png_read_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    unsigned char* pixels = static_cast<unsigned char*>(malloc(rowBytes * height));
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    benchmark::DoNotOptimize(pixels);
    free(pixels);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_TgaRunLengthDecode(benchmark::State& state) {
  for (auto _ : state) {
    Image image;
    if (!image.loadTGAFromMemory(rleTga.data(), rleTga.size())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.getData());
  }
  // Megabytes of decoded pixels; the file is about as large.
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
  state.counters["file_MB"] = double(rleTga.size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_PngThroughImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngBareLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TgaRunLengthDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Logger::logPath = "/dev/null";
  makeFiles();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double image = reporter.time("BM_PngThroughImage/real_time");
  double bare = reporter.time("BM_PngBareLibpng/real_time");
  if (image > 0 && bare > 0)
    printf("PNG through Image / bare libpng: %.3f (target at most 1.2)\n", image / bare);
  unlink(pngPath.c_str());
  return 0;
}

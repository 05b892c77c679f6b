// The committed block pictures: what the generator writes, and pictures the
// terrain's reader accepts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "world/images/bmp_image.h"
#include "world/tests/run_program.h"

namespace {

std::vector<std::string> pictureNames() {
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'Z'; c++) names.push_back(std::string(1, c) + ".bmp");
  names.push_back("gray.bmp");
  return names;
}

std::string committed(const std::string& name) {
  return std::string(KAVRA_SOURCE_DIR) + "/resource/images/" + name;
}

TEST(LetterImages, CommittedPicturesAreTheGeneratorsOutput) {
  char dir[] = "/tmp/letter_imagesXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  ProgramRun run = runProgram(LETTER_IMAGES_PATH, {dir});
  ASSERT_EQ(0, run.status) << run.err;
  for (const std::string& name : pictureNames()) {
    const std::string fresh = std::string(dir) + "/" + name;
    const std::string file = readWholeFile(committed(name));
    EXPECT_FALSE(file.empty()) << name;
    EXPECT_EQ(readWholeFile(fresh), file)
        << name << " differs: run `cmake --build build --target update_letter_images`";
    unlink(fresh.c_str());
  }
  rmdir(dir);
}

// Pixel (x, y) from the top-left of a 64 x 64 picture read bottom-up.
const unsigned char* pixel(const BmpImage& img, int x, int y) {
  return img.rgbData + (img.height - 1 - y) * bmpOutputRowSize(img.width, 0) + 3 * x;
}

bool dark(const unsigned char* p) { return p[0] + p[1] + p[2] < 3 * 80; }

TEST(LetterImages, PicturesAreSixtyFourSquareDarkLettersOnLightBlocks) {
  std::vector<std::string> seen;
  for (const std::string& name : pictureNames()) {
    BmpImage img;
    ASSERT_EQ(1, readBmp(committed(name).c_str(), 0, &img)) << name;
    EXPECT_EQ(64, img.width);
    EXPECT_EQ(64, img.height);
    int ink = 0;
    for (int y = 0; y < 64; y++) {
      for (int x = 0; x < 64; x++) ink += dark(pixel(img, x, y));
    }
    if (name == "gray.bmp") {
      EXPECT_EQ(0, ink);
      const unsigned char* centre = pixel(img, 32, 32);
      EXPECT_EQ(centre[0], centre[1]);
      EXPECT_EQ(centre[1], centre[2]);
    } else {
      // Some ink, on a light face whose corners stay light.
      EXPECT_GT(ink, 300) << name;
      EXPECT_LT(ink, 64 * 64 / 2) << name;
      EXPECT_FALSE(dark(pixel(img, 5, 5))) << name;
      EXPECT_FALSE(dark(pixel(img, 58, 58))) << name;
    }
    seen.push_back(std::string(reinterpret_cast<char*>(img.rgbData), 64 * 64 * 3));
    freeBmp(&img);
  }
  for (size_t i = 0; i < seen.size(); i++) {
    for (size_t j = i + 1; j < seen.size(); j++) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
  }
  // Shapes: "I" has ink at the centre and "O" none; "L" is inked at the
  // bottom left and not at the top right.
  BmpImage i, o, l;
  ASSERT_EQ(1, readBmp(committed("I.bmp").c_str(), 0, &i));
  ASSERT_EQ(1, readBmp(committed("O.bmp").c_str(), 0, &o));
  ASSERT_EQ(1, readBmp(committed("L.bmp").c_str(), 0, &l));
  EXPECT_TRUE(dark(pixel(i, 32, 32)));
  EXPECT_FALSE(dark(pixel(o, 32, 32)));
  EXPECT_TRUE(dark(pixel(l, 16, 52)));
  EXPECT_FALSE(dark(pixel(l, 46, 10)));
  freeBmp(&i);
  freeBmp(&o);
  freeBmp(&l);
}

}  // namespace

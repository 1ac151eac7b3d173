// Screenshots: GL's bottom-up rows are turned over, and the PNG reads back as written.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/render/screenshot.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

using Screenshot = TestWorld;

TEST(FlipRows, TurnsTheRowsOverAndLeavesAWrongSizeAlone) {
  // Three rows of two pixels; each pixel's bytes are its row number.
  std::vector<uint8_t> image;
  // Eight bytes make a row: two pixels of four channels.
  for (uint8_t row = 0; row < 3; ++row) image.insert(image.end(), 8, row);
  FlipRows(image, 2, 3);
  // i / 8 is the row a byte now lies in, so bytes 0-7 must hold 2, bytes 8-15 stay 1 and bytes
  // 16-23 hold 0.
  for (size_t i = 0; i < image.size(); ++i) EXPECT_EQ(image[i], 2 - i / 8) << i;
  // A 2 x 3 image takes 24 bytes, so these 10 cannot be split into its rows.
  std::vector<uint8_t> odd(10, 7);
  FlipRows(odd, 2, 3);
  EXPECT_EQ(odd, std::vector<uint8_t>(10, 7));
}

TEST_F(Screenshot, WritesAPngThatReadsBack) {
  const int width = 3, height = 2;
  std::vector<uint8_t> image;
  // Red climbs from 0 to 200 and green falls from 255 to 250, so no two pixels match and swapped
  // rows, columns or channels would show.
  for (int i = 0; i < width * height; ++i) image.insert(image.end(), {uint8_t(i * 40), uint8_t(255 - i), 9, 255});
  const std::string path = (TempDir() / "shot.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(path, width, height, image, error)) << error;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes the decoded buffer RGBA, laid out like the bytes that were
  // written.
  stbi_uc* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_EQ(std::vector<uint8_t>(read, read + image.size()), image);
  stbi_image_free(read);
}

TEST_F(Screenshot, ABadPathOrAnEmptyImageIsAnError) {
  std::string error;
  const std::vector<uint8_t> pixel{1, 2, 3, 255};
  EXPECT_FALSE(WritePng((TempDir() / "missing" / "shot.png").string(), 1, 1, pixel, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(WritePng((TempDir() / "empty.png").string(), 0, 0, {}, error));
  // Four bytes are given where 2 x 2 pixels need 16.
  EXPECT_FALSE(WritePng((TempDir() / "short.png").string(), 2, 2, pixel, error));
}

}  // namespace
}  // namespace dash::test

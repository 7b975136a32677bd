#include <gtest/gtest.h>
#include <jawt_md.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/surface.h"

namespace tempera {
namespace {

constexpr int side = 40;  // of the device, which is larger than the picture
constexpr int width = 31;
constexpr int height = 23;
constexpr uint32_t firstpixel = 0x7F123456;

TEST(blit, showsthepartatitsplaceinadevicecontext) {
  std::vector<uint32_t> pixels(width * height);
  std::iota(pixels.begin(), pixels.end(), firstpixel);

  for (const rectangle& part : {rectangle{0, 0, width, height}, rectangle{10, 2, 5, 7},
                                rectangle{-3, -4, 8, 6}, rectangle{25, 20, 12, 9}}) {
    JAWT_Win32DrawingSurfaceInfo device{};
    device.hdc = CreateCompatibleDC(nullptr);
    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), side, side, 1, 32, BI_RGB, 0, 0, 0, 0, 0},
                            {}};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(device.hdc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(device.hdc, bitmap);

    EXPECT_TRUE(blit(&device, {pixels.data(), width, height}, part));
    for (int y = 0; y < side; y++) {
      for (int x = 0; x < side; x++) {
        const bool shown = x >= part.x && x < std::min(part.x + part.width, width) && y >= part.y &&
                           y < std::min(part.y + part.height, height);
        const uint32_t colour = shown ? firstpixel + y * width + x : 0;
        ASSERT_EQ(GetPixel(device.hdc, x, y), RGB(colour >> 16, colour >> 8, colour))
            << x << ", " << y << " of the part at " << part.x;
      }
    }
    DeleteDC(device.hdc);
    DeleteObject(bitmap);
  }
}

TEST(blit, failswithoutadevicecontext) {
  const JAWT_Win32DrawingSurfaceInfo device{};
  EXPECT_FALSE(blit(&device, {&firstpixel, 1, 1}, {0, 0, 1, 1}));
}

}  // namespace
}  // namespace tempera

// The window's icon, drawn in code, is the desktop's: the installed 64x64
// PNG, which is rsvg-convert's picture of the page's icon.svg.  Edges may
// differ by their smoothing, the picture may not.
#include <gtest/gtest.h>

#include "platform/linux/window/window_icon.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef MIBR_TEST_HAVE_PNG
#include <png.h>

namespace {

// The RGBA pixels of a PNG file, or none.
std::vector<uint8_t> read_png(const char* path, unsigned& width, unsigned& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (!png_image_begin_read_from_file(&image, path)) return pixels;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    width = image.width;
    height = image.height;
    return pixels;
}

}  // namespace

TEST(WindowIcon, IsTheDesktopsIcon) {
    unsigned w = 0, h = 0;
    std::vector<uint8_t> png = read_png(TEST_SOURCE_DIR "/../desktop/icons/mibr-64.png", w, h);
    ASSERT_FALSE(png.empty()) << "cannot read desktop/icons/mibr-64.png";
    ASSERT_EQ(w, unsigned(window_icon_size));
    ASSERT_EQ(h, unsigned(window_icon_size));
    static uint32_t drawn[window_icon_size * window_icon_size];
    window_icon_pixels(drawn);
    int apart = 0;
    for (int i = 0; i < window_icon_size * window_icon_size; ++i) {
        const uint8_t* p = &png[i * 4];
        const int mine[4] = {int(drawn[i] >> 16 & 0xff), int(drawn[i] >> 8 & 0xff), int(drawn[i] & 0xff),
                             int(drawn[i] >> 24)};
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            // Colour only counts where the pixel shows.
            int d = std::abs(mine[c] - p[c]);
            if (c < 3 && p[3] < 128 && mine[3] < 128) d = 0;
            worst = d > worst ? d : worst;
        }
        apart += worst > 64;
    }
    // The rounded corners' smoothing: a few pixels each.
    EXPECT_LE(apart, 4) << apart << " of the icon's pixels differ from the desktop's";
}
#endif

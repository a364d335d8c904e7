#include "tests/graphics/WindowReadback.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

std::vector<uint32_t> readWindowPixels(int width, int height) {
    std::vector<uint32_t> rgb;
    glFinish();
    Display* const display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0 || width <= 0 || height <= 0) {
        return rgb;
    }
    XSync(display, False);
    XImage* const image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return rgb;
    }
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return rgb;
}

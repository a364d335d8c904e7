#include "graphics/XWindowImage.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "platform/X11Errors.h"

struct XWindowImage::SharedSegment {
    XShmSegmentInfo info = {};
};

namespace {

// The pixel layout pixman draws in: 32 bits a pixel, red in the third byte, as 24-bit colour
// visuals on little-endian machines lay it out (true colour, or direct colour as a virtual
// server's screen offers it, with its ramps as they are).
bool takesOurPixels(const XWindowAttributes& attributes) {
    const Visual* const visual = attributes.visual;
    return visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
           (attributes.depth == 24 || attributes.depth == 32) && visual->red_mask == 0xff0000 &&
           visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
}

bool laidOutAsOurs(const XImage* image) {
    return image != nullptr && image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
           image->bytes_per_line % 4 == 0;
}

} // namespace

std::unique_ptr<XWindowImage> XWindowImage::create(int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (width <= 0 || height <= 0 || SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr || info.info.x11.window == 0) {
        return nullptr;
    }
    std::unique_ptr<XWindowImage> image(new XWindowImage());
    image->m_display = info.info.x11.display;
    image->m_window = info.info.x11.window;
    if (!image->attach(width, height)) {
        return nullptr;
    }
    return image;
}

bool XWindowImage::attach(int width, int height) {
    Display* const display = static_cast<Display*>(m_display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, m_window, &attributes) == 0 || !takesOurPixels(attributes)) {
        return false;
    }
    XImage* image = nullptr;
    if (XShmQueryExtension(display)) {
        m_segment.reset(new SharedSegment());
        XShmSegmentInfo& segment = m_segment->info;
        image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                                ZPixmap, nullptr, &segment, static_cast<unsigned>(width),
                                static_cast<unsigned>(height));
        if (laidOutAsOurs(image)) {
            segment.shmid =
                shmget(IPC_PRIVATE,
                       static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height),
                       IPC_CREAT | 0600);
        } else {
            segment.shmid = -1;
        }
        void* const address = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : nullptr;
        if (address != nullptr && address != reinterpret_cast<void*>(-1)) {
            segment.shmaddr = image->data = static_cast<char*>(address);
            segment.readOnly = False;
            // A server on another machine refuses the segment; that is only known once it
            // answers.
            X11RequestCheck check(display);
            XShmAttach(display, &segment);
            m_shared = !check.failed();
        }
        if (segment.shmid >= 0) {
            // Freed by the system once both sides have let it go.
            shmctl(segment.shmid, IPC_RMID, nullptr);
        }
        if (!m_shared) {
            if (address != nullptr && address != reinterpret_cast<void*>(-1)) {
                shmdt(address);
            }
            if (image != nullptr) {
                image->data = nullptr;
                XDestroyImage(image);
                image = nullptr;
            }
            m_segment.reset();
        }
    }
    if (image == nullptr) {
        // The image's memory is our own, freed by XDestroyImage.
        char* const data = static_cast<char*>(
            std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
        image = data != nullptr ? XCreateImage(display, attributes.visual,
                                               static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                               data, static_cast<unsigned>(width),
                                               static_cast<unsigned>(height), 32, width * 4)
                                : nullptr;
        if (image == nullptr || !laidOutAsOurs(image)) {
            if (image != nullptr) {
                XDestroyImage(image);
            } else {
                std::free(data);
            }
            return false;
        }
    }
    m_xImage = image;
    m_image =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height,
                                 reinterpret_cast<uint32_t*>(image->data), image->bytes_per_line);
    m_gc = XCreateGC(display, m_window, 0, nullptr);
    return m_image != nullptr && m_gc != nullptr;
}

XWindowImage::~XWindowImage() {
    Display* const display = static_cast<Display*>(m_display);
    if (m_image != nullptr) {
        pixman_image_unref(m_image);
    }
    // Once SDL video has stopped its connection is closed, and the server let go of all of
    // ours with it.
    const bool connected = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (m_gc != nullptr && connected) {
        XFreeGC(display, static_cast<GC>(m_gc));
    }
    XImage* const image = static_cast<XImage*>(m_xImage);
    if (m_shared) {
        if (connected) {
            XShmDetach(display, &m_segment->info);
            XSync(display, False);
        }
        shmdt(m_segment->info.shmaddr);
        if (image != nullptr) {
            image->data = nullptr;
        }
    }
    if (image != nullptr) {
        XDestroyImage(image);
    }
}

void XWindowImage::put(int x, int y, int width, int height) {
    Display* const display = static_cast<Display*>(m_display);
    XImage* const image = static_cast<XImage*>(m_xImage);
    GC const gc = static_cast<GC>(m_gc);
    if (m_shared) {
        XShmPutImage(display, m_window, gc, image, x, y, x, y, static_cast<unsigned>(width),
                     static_cast<unsigned>(height), False);
    } else {
        XPutImage(display, m_window, gc, image, x, y, x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    }
    m_pending = true;
}

void XWindowImage::finish() {
    if (!m_pending) {
        return;
    }
    m_pending = false;
    // The server reads shared pixels when it gets to the request; until it answers, drawing
    // would change what it shows. A plain image's pixels went with the request.
    if (m_shared) {
        XSync(static_cast<Display*>(m_display), False);
    } else {
        XFlush(static_cast<Display*>(m_display));
    }
}

/*
 * Lays out the pictures and sounds of a manifest as labelled tiles on numbered PNG pages. Pictures
 * are read from the assets directory, while sounds are rendered anew through renderSound and drawn
 * as waveforms. Pages hands out positions in manifest order and may switch to a fresh page while
 * doing so, so canvas() has to be fetched after place(). Pictures that cannot be loaded are
 * skipped and counted for a closing message; only a manifest that fails to load makes the result
 * 1.
 */
#include "tools/assetgen/ContactSheet.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/SoundArt.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kPageWidth = 1600;
constexpr int kPageHeight = 1200;
constexpr int kMargin = 12;
// Height of the text strip reserved above each tile.
constexpr int kLabel = 16;

// Returns null when the file cannot be opened; otherwise the caller owns the surface and destroys
// it.
cairo_surface_t* loadJpeg(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return nullptr;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Forces three bytes per pixel, which the row buffer and the packing loop rely on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(cinfo.output_width),
                                   static_cast<int>(cinfo.output_height));
    std::vector<unsigned char> row(cinfo.output_width * 3);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const unsigned y = cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint32_t* out = reinterpret_cast<uint32_t*>(data + y * stride);
        for (unsigned x = 0; x < cinfo.output_width; ++x) {
            out[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
        }
    }
    // The pixels were written behind Cairo's back, so it has to be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return s;
}

// Fills rows from left to right, each as high as its tallest tile, with one page open at a time.
// The destructor writes the last page, so even a run without tiles leaves one blank page.
class Pages {
public:
    explicit Pages(const std::string& dir) : m_dir(dir) { open(); }
    ~Pages() { flush(); }

    // Places a w x h tile (plus its label) and returns its top-left.
    void place(int w, int h, double& x, double& y) {
        // Tiles 500 wide land at x = 12, 524 and 1036; a fourth would need 1548 + 512, more than
        // 1600, and wraps. The second test keeps a tile wider than the page from wrapping out of
        // an empty row.
        if (m_x + w + kMargin > kPageWidth && m_x > kMargin) {
            m_x = kMargin;
            m_y += m_rowHeight + kMargin + kLabel;
            m_rowHeight = 0;
        }
        // A page break resets x as well, so a tall tile that arrives in mid-row starts at the top
        // left of the new page.
        if (m_y + h + kLabel + kMargin > kPageHeight && m_y > kMargin) {
            flush();
            open();
        }
        x = m_x;
        y = m_y + kLabel;
        m_x += w + kMargin;
        m_rowHeight = std::max(m_rowHeight, h);
    }
    // The reference lasts only until a later place() turns the page.
    Canvas& canvas() { return *m_canvas; }

private:
    void open() {
        m_canvas.reset(new Canvas(kPageWidth, kPageHeight));
        m_canvas->fillRect(0, 0, kPageWidth, kPageHeight, rgb255(60, 60, 66));
        m_x = m_y = kMargin;
        m_rowHeight = 0;
    }
    // Leaves no canvas behind, so open() has to follow before anything more is drawn.
    void flush() {
        if (!m_canvas) {
            return;
        }
        char name[64];
        std::snprintf(name, sizeof name, "/page%02d.png", ++m_page);
        m_canvas->writePng(m_dir + name);
        m_canvas.reset();
    }

    std::string m_dir;
    std::unique_ptr<Canvas> m_canvas;
    int m_page = 0;
    // Corner of the next free slot, label strip included; m_rowHeight leaves the strip out.
    int m_x = 0, m_y = 0, m_rowHeight = 0;
};

void checkerboard(cairo_t* cr, double x, double y, int w, int h) {
    for (int j = 0; j < h; j += 8) {
        for (int i = 0; i < w; i += 8) {
            // Neighbouring squares differ in parity: (8, 0) gives 1 and is dark, (8, 8) gives 2
            // and is light.
            const bool dark = ((i + j) / 8) % 2;
            // Edge squares are cut to fit, so a width of 20 is covered by 8, 8 and 4.
            cairo_rectangle(cr, x + i, y + j, std::min(8, w - i), std::min(8, h - j));
            cairo_set_source_rgb(cr, dark ? 0.55 : 0.75, dark ? 0.55 : 0.75, dark ? 0.55 : 0.75);
            cairo_fill(cr);
        }
    }
}

void label(Canvas& c, double x, double y, const std::string& text) {
    cairo_t* cr = c.cr();
    // Drops any leftover path, which the white fill below would otherwise paint too.
    cairo_new_path(cr);
    const size_t slash = text.rfind('/');
    const std::string shortText = slash == std::string::npos ? text : text.substr(slash + 1);
    const double w = c.textWidth(shortText, 11);
    // textPath centres its text, so adding half the width makes the label start at x; y is the
    // tile's top edge, and the text sits midway up the strip above it.
    c.textPath(shortText, 11, x + w / 2, y - kLabel / 2.0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

} // namespace

int writeContactSheets(const std::string& manifestPath, const std::string& assetsDir,
                       const std::string& outDir) {
    Manifest manifest;
    std::string error;
    if (!manifest.load(manifestPath, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directories(outDir);
    Pages pages(outDir);
    int missing = 0;
    for (const ManifestEntry& e : manifest.entries()) {
        const std::string path = assetsDir + "/" + e.m_path;
        if (e.m_kind == MemberKind::Png || e.m_kind == MemberKind::Jpg) {
            cairo_surface_t* s = e.m_kind == MemberKind::Png
                                     ? cairo_image_surface_create_from_png(path.c_str())
                                     : loadJpeg(path);
            // Cairo reports an unreadable PNG through the surface status, whereas loadJpeg returns
            // null, so both are tested.
            if (s == nullptr || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                ++missing;
                continue;
            }
            const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // Large pictures are halved; sheets stay at 1:1.
            const bool sheet = e.m_art[0] == "sheet";
            // A 1024 x 768 picture is shown at 512 x 384, while the label still gives the full
            // size.
            const double scale = (!sheet && (w > 520 || h > 520)) ? 0.5 : 1.0;
            // Narrow pictures still reserve 90 pixels to leave the label some room; the
            // checkerboard keeps to the picture's real width.
            const int tw = std::max(static_cast<int>(w * scale), 90);
            const int th = static_cast<int>(h * scale);
            double x, y;
            pages.place(tw, th, x, y);
            Canvas& c = pages.canvas();
            checkerboard(c.cr(), x, y, static_cast<int>(w * scale), th);
            // Confines the shift and scale to this picture, since the label and later tiles use
            // page coordinates.
            cairo_save(c.cr());
            cairo_translate(c.cr(), x, y);
            cairo_scale(c.cr(), scale, scale);
            cairo_set_source_surface(c.cr(), s, 0, 0);
            cairo_paint(c.cr());
            cairo_restore(c.cr());
            label(c, x, y, e.m_path + " " + std::to_string(w) + "x" + std::to_string(h));
            cairo_surface_destroy(s);
        } else if (e.m_kind == MemberKind::Effect || e.m_kind == MemberKind::Music) {
            int channels = 0, rate = 0;
            const std::vector<float> samples = renderSound(e, channels, rate, error);
            const int w = 300, h = 60;
            double x, y;
            pages.place(w, h, x, y);
            Canvas& c = pages.canvas();
            c.fillRect(x, y, w, h, rgb255(20, 24, 40));
            // Samples are interleaved, so a frame is one sample per channel; the max avoids
            // dividing by zero when channels is still 0.
            const size_t frames = samples.size() / std::max(1, channels);
            cairo_t* cr = c.cr();
            for (int i = 0; i < w && frames > 0; ++i) {
                // Each column covers an equal share of the sound: with 1000 frames, column 0 takes
                // frames 0 to 2. When there are fewer frames than columns, a + 1 still gives each
                // column one frame.
                const size_t a = frames * i / w, b = std::max(a + 1, frames * (i + 1) / w);
                float peak = 0;
                for (size_t k = a; k < b; ++k) {
                    // Steps by whole frames, so only the first channel is drawn.
                    peak = std::max(peak, std::fabs(samples[k * channels]));
                }
                // Bars are centred on the middle line: a peak of 0.5 gives 30 of the 60 pixels.
                // The minimum of 1 keeps silence visible as a thin line.
                cairo_rectangle(cr, x + i, y + h / 2.0 - peak * h / 2, 1, std::max(1.0f, peak * h));
            }
            cairo_set_source_rgb(cr, 0.4, 0.8, 1.0);
            // The columns were collected as one path and are filled together here.
            cairo_fill(cr);
            char info[64];
            // The duration comes from the manifest entry, while channels and rate come from the
            // rendering.
            std::snprintf(info, sizeof info, " %.2fs %dch %dHz", e.m_seconds, channels, rate);
            label(c, x, y, e.m_path + info);
        }
    }
    if (missing > 0) {
        std::fprintf(stderr, "assetgen: %d images missing under %s; generate first\n", missing,
                     assetsDir.c_str());
    }
    return 0;
}

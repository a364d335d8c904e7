/*
 * Copies kept pictures and whole-window images out of the drawn frame. takePicture only flags what
 * a pass copied, in takenWhole and dirtyTaken; finishPictures, run after the last pass, turns
 * those flags into validity, so later passes still see the dirty list. readWindow stores one
 * image, which takeWindow hands over once.
 */
#include "graphics/FrameCaptures.h"

#include <cstring>

#include "graphics/GLImage.h"
#include "graphics/KeptPictures.h"
#include "graphics/RenderDriver.h"

void FrameCaptures::takePicture(RenderDriver& driver, KeptPictures& pictures,
                                const DrawCommand& command, const PixelBox& area,
                                const PixelBox& passBox, bool anySize) {
    KeptPicture* p = pictures.at(command.picture);
    if (p == nullptr || area.isEmpty()) {
        return;
    }
    // A changed area makes the old pixels useless: the texture keeps its name but gets new
    // storage, and clearing valid forces a whole copy.
    if (p->texture == 0 || !(p->box == area)) {
        if (p->texture == 0) {
            p->texture = driver.createTexture();
        }
        p->textureWidth = anySize ? area.width : GLImage::paddedSide(area.width);
        p->textureHeight = anySize ? area.height : GLImage::paddedSide(area.height);
        driver.bindTexture(p->texture);
        driver.defineCopyTexture(p->textureWidth, p->textureHeight);
        p->box = area;
        p->valid = false;
        p->dirtyCount = 0;
    }
    driver.bindTexture(p->texture);
    const auto copy = [&driver, p](const PixelBox& part) {
        if (!part.isEmpty()) {
            // Texture offsets count from the picture's corner: a part at x 110 of a box at x 100
            // lands in column 10.
            driver.copyToTexture(part.x - p->box.x, part.y - p->box.y, part.x, part.y, part.width,
                                 part.height);
        }
    };
    if (!p->valid) {
        // Only a frame that repaints the whole picture can make it whole; a part of it would
        // be copied for nothing.
        if (passBox.contains(area)) {
            copy(area);
            p->takenWhole = true;
        }
        return;
    }
    for (int i = 0; i < p->dirtyCount; ++i) {
        copy(p->dirty[i].intersect(passBox).intersect(area));
        // A dirty box split between two passes is copied piecewise but contained in neither, so it
        // stays dirty for the next frame.
        if (passBox.contains(p->dirty[i])) {
            p->dirtyTaken[i] = true;
        }
    }
}

void FrameCaptures::finishPictures(KeptPictures& pictures) {
    for (KeptPicture& p : pictures.all()) {
        if (!p.live) {
            continue;
        }
        if (p.takenWhole) {
            p.takenWhole = false;
            p.valid = true;
            p.dirtyCount = 0;
            continue;
        }
        // Compacts in place; kept never passes i, so no unread box is overwritten. If only box 1
        // of three was not taken, it moves to slot 0.
        int kept = 0;
        for (int i = 0; i < p.dirtyCount; ++i) {
            if (!p.dirtyTaken[i]) {
                p.dirty[kept] = p.dirty[i];
                p.dirtyTaken[kept] = false;
                ++kept;
            }
        }
        p.dirtyCount = kept;
    }
}

void FrameCaptures::readWindow(RenderDriver& driver, int width, int height) {
    // Cleared before the size check, so an empty window drops the request.
    m_requested = false;
    if (width <= 0 || height <= 0) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    driver.readPixels(0, 0, width, height, bottomUp.data());
    m_capture.resize(bottomUp.size());
    // OpenGL returns the bottom row first: at height 3, row 0 comes from source row 2.
    for (int row = 0; row < height; ++row) {
        std::memcpy(m_capture.data() + rowBytes * static_cast<size_t>(row),
                    bottomUp.data() + rowBytes * static_cast<size_t>(height - 1 - row), rowBytes);
    }
    m_width = width;
    m_height = height;
    m_hasCapture = true;
}

bool FrameCaptures::takeWindow(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_hasCapture) {
        return false;
    }
    m_hasCapture = false;
    // The swap avoids copying the pixels but leaves the caller's old contents in m_capture, hence
    // the clear.
    rgba.swap(m_capture);
    m_capture.clear();
    width = m_width;
    height = m_height;
    return true;
}

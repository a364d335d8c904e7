#pragma once

#include "core/RefCounter.h"
#include "core/Vector3.h"
#include "graphics/Rect.h"

class Image;

// One image cut into a grid of equal frames, numbered row by row from the top left. Frame
// rectangles are in the image's normalised coordinates. Holds a reference to its image.
// Main thread only.
class Sprite : public RefCounter {
public:
    // rows and columns must be at least 1, or the program ends.
    Sprite(Image* image, int frameCount, int rows, int columns);
    ~Sprite() override;

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // No reference is added.
    Image* getImage() const { return m_image; }
    int getFrameCount() const { return m_frameCount; }
    // A frame outside 0 .. frameCount - 1 ends the program.
    Rect getFrameRect(int frame) const;
    // Half of one frame's extent in normalised image coordinates (not pixels).
    Vector3 getFrameCenter() const;
    // One frame's size in pixels: image width / columns and image height / rows, each an
    // integer division.
    void getFrameSize(float& width, float& height) const;

private:
    Image* m_image;
    float m_frameWidth;
    float m_frameHeight;
    int m_frameCount;
    int m_rows;
    int m_columns;
};

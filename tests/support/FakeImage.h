#pragma once
// An image of a given size (1 x 1 unless told) that holds no pixels and draws
// nothing; its centre is half its size. For the theme slots and assets a test
// only needs to exist, and as the base of fakes that watch more.

#include "graphics/Image.h"

class FakeImage : public Image {
public:
    FakeImage() : FakeImage(1, 1) {}
    FakeImage(int width, int height) : m_width(width), m_height(height) {}
    void finishLoad() override {}
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    Vector3 getCenter() const override {
        return Vector3(static_cast<float>(m_width) / 2.0f, static_cast<float>(m_height) / 2.0f,
                       0.0f);
    }

private:
    int m_width;
    int m_height;
};

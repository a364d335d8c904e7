#pragma once

// A frame of four corner images and four stretched edges around a rectangle
// of width x height logical units whose top-left is the current origin. The
// corner keeps its own size and is mirrored for the other three corners
// (flips 1, 2, 3: right, bottom, both); the edge is a band of its own height
// laid along the top and turned a quarter at a time for the other sides, so
// it may be thinner than the corner is deep. Neither image is owned.

class Graphics;
class Image;
class Color;

void drawCornerFrame(Graphics* graphics, Image* corner, Image* edge, float width, float height,
                     const Color& tint);

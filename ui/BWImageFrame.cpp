/*
 * Draws the inner frame first, then the outer one, around the same rectangle.
 */
#include "ui/BWImageFrame.h"

void BWImageFrame::draw(Application*, Graphics* graphics) {
    m_frame.draw(graphics, m_rect);
    m_frame.drawAround(graphics, m_rect);
}

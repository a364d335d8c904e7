/*
 * Turns graphics calls into short text lines passed to record, and draws nothing. Only
 * setVideoMode also changes the geometry, refitting the offset, scale and viewport. Tests then
 * query m_calls through count and callsStartingWith, so the wording and number format of each line
 * matter to them.
 */
#include "tests/support/RecordingGraphics.h"

#include <cstdio>

#include "graphics/Letterbox.h"
#include "tests/support/CallLog.h"

namespace {

// %g keeps six significant digits and drops trailing zeros: translate by 1, 0.5, 0 reads
// "translate 1 0.5 0".
std::string numbers(const char* name, float a, float b, float c) {
    char text[128];
    std::snprintf(text, sizeof(text), "%s %g %g %g", name, static_cast<double>(a),
                  static_cast<double>(b), static_cast<double>(c));
    return text;
}

} // namespace

RecordingGraphics::RecordingGraphics(int logicalWidth, int logicalHeight, int screenWidth,
                                     int screenHeight)
    : m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight), m_screenWidth(screenWidth),
      m_screenHeight(screenHeight), m_viewportWidth(static_cast<float>(logicalWidth)),
      m_viewportHeight(static_cast<float>(logicalHeight)) {}

void RecordingGraphics::setVideoMode(int width, int height) {
    // Recorded before the replacement below, so a request for the screen's size reads "mode -1
    // -1", not the size used.
    record("mode " + std::to_string(width) + " " + std::to_string(height));
    if (width == -1 && height == -1) {
        width = m_screenWidth;
        height = m_screenHeight;
    }
    const Letterbox box = Letterbox::fit(m_logicalWidth, m_logicalHeight, width, height);
    m_offset = box.m_offset;
    m_scale = box.m_scale;
    m_viewportWidth = box.m_width;
    m_viewportHeight = box.m_height;
}

void RecordingGraphics::getViewportSize(float& width, float& height) const {
    width = m_viewportWidth;
    height = m_viewportHeight;
}

void RecordingGraphics::translate(const Vector3& offset) {
    record(numbers("translate", offset.x, offset.y, offset.z));
}

void RecordingGraphics::rotate(float radians) {
    char text[64];
    std::snprintf(text, sizeof(text), "rotate %g", static_cast<double>(radians));
    record(text);
}

void RecordingGraphics::scale(const Vector3& factors) {
    record(numbers("scale", factors.x, factors.y, factors.z));
}

// A refused region leaves no line; an accepted one is written as its two corners, not as a width
// and height.
bool RecordingGraphics::clearRegion(const Rect& logicalRect) {
    if (!m_acceptRegions) {
        return false;
    }
    char text[128];
    std::snprintf(text, sizeof(text), "region %g %g %g %g", static_cast<double>(logicalRect.x1),
                  static_cast<double>(logicalRect.y1), static_cast<double>(logicalRect.x2),
                  static_cast<double>(logicalRect.y2));
    record(text);
    return true;
}

// Font, colour and position are left out, so the same text drawn in two places gives two equal
// lines.
void RecordingGraphics::drawText(String text, Font*, const Color&, const Vector3&) {
    record(std::string("drawText ") + text.c_str());
}

// This line begins with "drawText" too; only the space after the name tells the two kinds apart by
// prefix.
void RecordingGraphics::drawTextCentered(String text, Font*, const Color&, const Vector3&) {
    record(std::string("drawTextCentered ") + text.c_str());
}

int RecordingGraphics::count(const std::string& call) const {
    return countCalls(m_calls, call);
}

std::vector<std::string> RecordingGraphics::callsStartingWith(const std::string& prefix) const {
    return callsWithPrefix(m_calls, prefix);
}

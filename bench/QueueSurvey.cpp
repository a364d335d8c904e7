/*
 * Walks a copy of the renderer's queued commands, works out the window pixels under each quad, and
 * sums them in total and by texture. Overlapping quads each count in full, so the filled sum can
 * exceed the window's own area.
 */
#include "bench/QueueSurvey.h"

#include "graphics/DrawCommand.h"
#include "graphics/GLGraphics.h"

#include <cmath>
#include <map>

namespace {

// Window pixels a queued quad covers: its corners through its matrix, cut to
// its clip and the window. Exact for the unrotated quads that make up most of
// a frame; a rotated one counts its bounding box, at most its own area.
double coveredPixels(const DrawCommand& c, int width, int height) {
    const float xs[4] = {c.quad[0], c.quad[2], c.quad[2], c.quad[0]};
    const float ys[4] = {c.quad[1], c.quad[1], c.quad[3], c.quad[3]};
    double px[4];
    double py[4];
    for (int i = 0; i < 4; ++i) {
        // The matrix is column-major: elements 12 and 13 hold the translation.
        px[i] = c.matrix[0] * xs[i] + c.matrix[4] * ys[i] + c.matrix[12];
        py[i] = c.matrix[1] * xs[i] + c.matrix[5] * ys[i] + c.matrix[13];
    }
    // The shoelace sum gives twice the signed area, and fabs drops the sign that a mirrored quad
    // would bring. A 10 by 4 quad sums to 80, so 40 pixels.
    double own = 0.0;
    for (int i = 0; i < 4; ++i) {
        own += px[i] * py[(i + 1) % 4] - px[(i + 1) % 4] * py[i];
    }
    own = std::fabs(own) / 2.0;
    double x1 = std::min({px[0], px[1], px[2], px[3]});
    double x2 = std::max({px[0], px[1], px[2], px[3]});
    double y1 = std::min({py[0], py[1], py[2], py[3]});
    double y2 = std::max({py[0], py[1], py[2], py[3]});
    x1 = std::max(x1, 0.0);
    y1 = std::max(y1, 0.0);
    x2 = std::min(x2, static_cast<double>(width));
    y2 = std::min(y2, static_cast<double>(height));
    // A negative first clip value means the quad has no clip.
    if (c.clip[0] >= 0.0f) {
        x1 = std::max(x1, static_cast<double>(c.clip[0]));
        y1 = std::max(y1, static_cast<double>(c.clip[1]));
        // The clip's far edges are inclusive, hence the added 1: from 10 to 19 is 10 pixels.
        x2 = std::min(x2, static_cast<double>(c.clip[2]) + 1.0);
        y2 = std::min(y2, static_cast<double>(c.clip[3]) + 1.0);
    }
    if (x2 <= x1 || y2 <= y1) {
        return 0.0;
    }
    // A 10 by 10 square turned by 45 degrees has a box of about 200 pixels, but its own area caps
    // the result at 100.
    return std::min(own, (x2 - x1) * (y2 - y1));
}

} // namespace

QueueSurvey surveyQueue(const GLGraphics* gl) {
    QueueSurvey survey;
    if (gl == nullptr) {
        return survey;
    }
    survey.width = gl->getWindowWidth();
    survey.height = gl->getWindowHeight();
    const std::vector<DrawCommand> commands = gl->getQueuedCommands();
    std::map<uint32_t, double> area;
    for (const DrawCommand& command : commands) {
        if (command.picture != 0) {
            continue;
        }
        ++survey.quads;
        const double covered = coveredPixels(command, survey.width, survey.height);
        survey.filled += covered;
        area[command.texture] += covered;
    }
    for (const auto& entry : area) {
        survey.byTexture.emplace_back(entry.second, entry.first);
    }
    // Sorting through reverse iterators puts the largest area first; equal areas fall back to the
    // higher texture number.
    std::sort(survey.byTexture.rbegin(), survey.byTexture.rend());
    return survey;
}

#pragma once
// What the window tests of the game screen read from a frame: pixels in the
// art's probe colours, the cells' body patches against the model, and the
// screenshots they keep. Needs the art's generated probe header on the
// include path, as the screenshot tests have it.

#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/Game.h"
#include "tests/gameview/harness/WindowHarness.h"
#include "tests/support/CellProbe.h"

#include "art_probes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace play_probes {

inline bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

inline ProbeRgb rgb(const ArtProbeColour& c) {
    return ProbeRgb{c.m_r, c.m_g, c.m_b};
}

inline ProbeRgb pixel(const HarnessFrame& frame, int x, int y) {
    const uint32_t p = frame.at(x, y);
    return ProbeRgb{HarnessFrame::red(p), HarnessFrame::green(p), HarnessFrame::blue(p)};
}

inline ProbeFrame view(const HarnessFrame& frame) {
    return ProbeFrame{frame.rgba.data(), frame.width, frame.height};
}

inline void save(const HarnessFrame& frame, const std::string& name) {
    const std::string path = WindowHarness::outputDir() + name;
    ASSERT_TRUE(frame.writePng(path)) << path;
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
}

// What the patches of the visible cells should show.
struct BoardLook {
    float veilAlpha = 0.5f;
    float pieceAlpha = 1.0f;
    bool piecesShown = true;
    // The aim line is drawn over the pieces; patches under it are left out.
    bool aimerShown = true;
    // A window rectangle drawn over the board (x0, y0, x1, y1), left out.
    int cover[4] = {0, 0, 0, 0};
};

// Whether anything but the background shows on a grid over the middle half
// of the cell at row, col.
inline bool cellDrawn(const HarnessFrame& frame, const CellProbe& probe, const Board& board,
                      int32_t row, int32_t col, const ProbeRgb& background) {
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    board.cellRect(CellCoord(row, col), rect);
    const float press = static_cast<float>(board.getCeilingShift()) * Board::kCellSize;
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            const float fx = 0.25f + 0.5f * static_cast<float>(i) / 6.0f;
            const float fy = 0.25f + 0.5f * static_cast<float>(j) / 6.0f;
            int x = 0;
            int y = 0;
            probe.windowPoint(rect[0] + (rect[2] - rect[0]) * fx,
                              rect[1] + (rect[3] - rect[1]) * fy + press, &x, &y);
            if (!probeNear(pixel(frame, x, y), background, 12)) {
                return true;
            }
        }
    }
    return false;
}

// Every visible cell's patch against the model; returns how many were read.
// The colours and the skull show their probe colours; a magic piece or a
// spider's cell, drawn from sheets without probe colours, must show
// something other than the background in its cell.
inline int expectBoard(const HarnessFrame& frame, const CellProbe& probe, Game* game,
                       const BoardLook& look, const std::string& tag) {
    const ProbeRgb background = probeScale(rgb(kArtProbeBlankBackground), 1.0f - look.veilAlpha);
    const Board* board = game->getBoard();
    int read = 0;
    int failures = 0;
    for (int r = 0; r < board->getRows(); ++r) {
        for (int c = 0; c < board->getColumns(); ++c) {
            int x = 0;
            int y = 0;
            if (!probe.patchPoint(r, c, &x, &y) ||
                (look.aimerShown && probe.onAimLine(game, x, y, 2.0f)) ||
                (x >= look.cover[0] && x < look.cover[2] && y >= look.cover[1] &&
                 y < look.cover[3])) {
                continue;
            }
            const uint8_t kind = board->cellAt(r, c)->desc.kind;
            // The cannon's barrel stands over the free cells of the lowest rows.
            if (kind == 0 && r >= board->getRows() - 2) {
                continue;
            }
            const bool probed = kind <= BloopDesc::kSkull;
            ProbeRgb want = background;
            if (kind != 0 && probed && look.piecesShown) {
                want = probeMix(rgb(kArtProbeGlossy[kind - 1]), background, look.pieceAlpha);
            }
            ++read;
            const ProbeRgb got = pixel(frame, x, y);
            const bool shown = (kind == 0 || probed || !look.piecesShown)
                                   ? probeNear(got, want)
                                   : cellDrawn(frame, probe, *board, r, c, background);
            if (!shown && ++failures <= 8) {
                ADD_FAILURE() << tag << ": cell " << r << "," << c << " kind " << int(kind)
                              << " at " << x << "," << y << " shows " << probeText(got)
                              << (probed ? ", want " + probeText(want) : ", the background");
            }
        }
    }
    EXPECT_EQ(failures, 0) << tag;
    std::printf("%s: %d patches read\n", tag.c_str(), read);
    return read;
}

} // namespace play_probes

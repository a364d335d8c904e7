#pragma once
// Animates one peek: every pass moves it along its path and asks for a redraw;
// once its time is up it leaves the collection and takes itself off the
// update list. Holds the peek and the collection.
//
// Given the peek window's rectangle (logical units, where the view puts theme
// kImageSilverWindow), it asks only for the part of the window the piece
// covered in the last frame and covers now, so a moving piece repaints a few
// thousand pixels instead of the whole picture. The view draws the piece cut to
// the window, so nothing outside it changes. Without a window it asks for the
// whole picture.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "frontend/PeekBloop.h"
#include "frontend/PeekBloopCollection.h"
#include "graphics/Rect.h"

class PeekBloopAgent : public UpdateHandler {
public:
    // How the view draws a peek inside the window: scaled by kWindowScale, as
    // a square of kPieceSize units centred on the peek's position.
    static constexpr float kWindowScale = 0.6f;
    static constexpr float kPieceSize = 64.0f;

    PeekBloopAgent(PeekBloop* peek, PeekBloopCollection* collection);
    PeekBloopAgent(PeekBloop* peek, PeekBloopCollection* collection, const Rect& window);
    ~PeekBloopAgent() override = default;

    void update(Application* app, uint32_t msSinceAdded) override;

    bool hasWindow() const { return m_hasWindow; }
    const Rect& getWindow() const { return m_window; }
    // Where the peek's piece lies now, in logical units, with a margin for
    // rounding; not cut to the window.
    Rect pieceBounds() const;

private:
    RefPtr<PeekBloop> m_peek;
    RefPtr<PeekBloopCollection> m_collection;
    bool m_hasWindow = false;
    Rect m_window;
    // The piece's bounds as last drawn (or, before the first frame, where it
    // starts).
    Rect m_drawn;
};

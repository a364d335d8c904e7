#pragma once
// Told by a PuzzleSetDocument whenever its open puzzle or its set changes
// (a selection, a new or resized board, a rename, a load), so that the
// editor's widgets and board view follow it. Cell paints and danger changes
// are not told: the editor redraws for those itself.

#include "core/RefCounter.h"

class PuzzleSetDocument;

class PuzzleEditorChangeHandler : public virtual RefCounter {
public:
    ~PuzzleEditorChangeHandler() override = default;
    virtual void puzzleChanged(PuzzleSetDocument* document) = 0;
};

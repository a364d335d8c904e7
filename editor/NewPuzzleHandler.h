#pragma once
// What the puzzle-size dialog's Ok and Cancel mean: the dialog only keeps the
// chosen numbers, its handler decides what to do with them and whether the
// dialog goes.

#include "core/RefCounter.h"

class PuzzleSizeDialog;

class NewPuzzleHandler : public virtual RefCounter {
public:
    ~NewPuzzleHandler() override = default;
    virtual void newPuzzle(PuzzleSizeDialog* dialog) = 0;
    virtual void cancelled(PuzzleSizeDialog* dialog) = 0;
};

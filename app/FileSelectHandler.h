#pragma once

// Told how an open or save file panel ended: the chosen path, or cancelled.
// Exactly one of the two is called per panel.

#include "core/RefCounter.h"
#include "core/String.h"

class FileSelectHandler : public virtual RefCounter {
public:
    ~FileSelectHandler() override = default;

    // path is empty when the panel was confirmed but its name could not be had.
    virtual void fileSelected(String path) = 0;
    virtual void cancelled() = 0;
};

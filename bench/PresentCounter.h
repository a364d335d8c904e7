#pragma once
// Counts the draw passes. Every redraw is one pass through the draw handlers,
// ended by one present (of the whole window or a part of it); the newest
// handler is drawn first, whatever the others cover, so added last it sees
// every pass.

#include "app/DrawHandler.h"

class PresentCounter : public DrawHandler {
public:
    bool draw(Application*, Graphics*) override {
        ++m_count;
        return false;
    }
    long count() const { return m_count; }

private:
    long m_count = 0;
};

#pragma once
// The peeks in progress, in the order they started, for the main-menu view to
// draw. Each entry holds a reference to its peek.

#include <cstddef>
#include <list>

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "frontend/PeekBloop.h"

class PeekBloopCollection : public RefCounter {
public:
    using List = std::list<RefPtr<PeekBloop>>;

    void add(PeekBloop* peek);
    // Every entry holding peek.
    void remove(PeekBloop* peek);
    void clear() { m_peeks.clear(); }
    List::const_iterator begin() const { return m_peeks.begin(); }
    List::const_iterator end() const { return m_peeks.end(); }
    size_t size() const { return m_peeks.size(); }

private:
    List m_peeks;
};

/*
 * Keeps the running peeks in start order, ignoring a null peek; removing one that is not listed
 * changes nothing.
 */
#include "frontend/PeekBloopCollection.h"

void PeekBloopCollection::add(PeekBloop* peek) {
    if (peek != nullptr) {
        m_peeks.push_back(RefPtr<PeekBloop>(peek));
    }
}

void PeekBloopCollection::remove(PeekBloop* peek) {
    m_peeks.remove_if([peek](const RefPtr<PeekBloop>& entry) { return entry.get() == peek; });
}

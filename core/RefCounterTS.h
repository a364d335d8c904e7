#pragma once

// A reference count changed only under the object's own Semaphore, for the
// objects that the main thread and the asset loader thread both hold
// (AssetLoadHandler and its subclasses). Born with count 1; the release that
// reaches 0 posts the lock first and then deletes the object through its
// virtual destructor, so the lock is never held while an object dies (and the
// object dies on the thread that released it last).

#include "core/Semaphore.h"

#include <cstdint>

class RefCounterTS {
public:
    RefCounterTS();
    // A copy is a new object with its own lock and a single reference.
    RefCounterTS(const RefCounterTS&);
    RefCounterTS& operator=(const RefCounterTS&) { return *this; }
    virtual ~RefCounterTS();

    void addRef();
    // Deletes the object when this was the last reference.
    void release();
    // The current count, read under the lock.
    int32_t getRefCount() const;

private:
    int32_t m_count;
    mutable Semaphore m_lock;
};

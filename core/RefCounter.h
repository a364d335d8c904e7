#pragma once

// The intrusive reference count that nearly every class of the game inherits.
// An object is born with count 1, owned by its creator; the release that
// brings the count to 0 deletes it through the virtual destructor, so the most
// derived destructor runs whatever pointer type released it.
//
// Classes with one role derive from RefCounter plainly. Interfaces that one
// object may combine (the handler interfaces, Font, MenuHandler and the widget
// families) derive from it virtually, so such an object has exactly one count
// and can be released through any of its interfaces.
//
// The count is a lock-free atomic: assets and paths are dropped on the loader
// thread as well as on the main thread.

#include <atomic>
#include <cstdint>

class RefCounter {
public:
    RefCounter() : m_count(1) {}
    // A copy is a new object with its own single reference; the count is
    // never copied or assigned.
    RefCounter(const RefCounter&) : m_count(1) {}
    RefCounter& operator=(const RefCounter&) { return *this; }
    virtual ~RefCounter() {}

    void addRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when this was the last reference.
    void release() {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    // The current count; a snapshot only when other threads hold references.
    int32_t getRefCount() const { return m_count.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_count;
    static_assert(std::atomic<int32_t>::is_always_lock_free, "a count never takes a lock");
};

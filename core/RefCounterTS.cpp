/*
 * Keeps a reference count behind a semaphore of value 1, used as a mutex.
 */
#include "core/RefCounterTS.h"

RefCounterTS::RefCounterTS() : m_count(1), m_lock(1) {}

RefCounterTS::RefCounterTS(const RefCounterTS&) : m_count(1), m_lock(1) {}

RefCounterTS::~RefCounterTS() {}

void RefCounterTS::addRef() {
    m_lock.wait();
    ++m_count;
    m_lock.post();
}

void RefCounterTS::release() {
    m_lock.wait();
    // Noted under the lock, so only one of several releasing threads sees 0.
    const bool last = --m_count == 0;
    m_lock.post();
    if (last) {
        delete this;
    }
}

int32_t RefCounterTS::getRefCount() const {
    m_lock.wait();
    const int32_t count = m_count;
    m_lock.post();
    return count;
}

#pragma once

// The intrusive smart pointer over RefCounter and RefCounterTS: one pointer,
// the count lives in the object. Holding a pointer adds a reference, dropping
// it releases one. RefPtr::adopt wraps a pointer that already carries a
// reference for the caller (a freshly created object, count 1) without adding
// another.
//
// A member function that may cause its own object to be released while it
// runs first holds itself in a local RefPtr built from this.

#include <cstddef>
#include <utility>

template <class T> class RefPtr {
public:
    RefPtr() : m_ptr(nullptr) {}
    RefPtr(T* ptr) : m_ptr(ptr) {
        if (m_ptr != nullptr) {
            m_ptr->addRef();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_ptr) {}
    template <class U> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    RefPtr(RefPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~RefPtr() {
        if (m_ptr != nullptr) {
            m_ptr->release();
        }
    }

    // Takes over the caller's reference to ptr; the count is unchanged.
    static RefPtr adopt(T* ptr) {
        RefPtr result;
        result.m_ptr = ptr;
        return result;
    }

    // Nothing happens when ptr is already held; otherwise ptr gains its
    // reference before the old object is released, so the old object may
    // safely own the new one.
    RefPtr& operator=(T* ptr) {
        if (ptr == m_ptr) {
            return *this;
        }
        if (ptr != nullptr) {
            ptr->addRef();
        }
        T* const old = m_ptr;
        m_ptr = ptr;
        if (old != nullptr) {
            old->release();
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.m_ptr; }
    template <class U> RefPtr& operator=(const RefPtr<U>& other) { return *this = other.get(); }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* const old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            if (old != nullptr) {
                old->release();
            }
        }
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool isNull() const { return m_ptr == nullptr; }

    void swap(RefPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

private:
    T* m_ptr;
};

template <class T, class U> bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <class T, class U> bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() != b.get();
}
template <class T, class U> bool operator==(const RefPtr<T>& a, const U* b) {
    return a.get() == b;
}
template <class T, class U> bool operator!=(const RefPtr<T>& a, const U* b) {
    return a.get() != b;
}
template <class T> bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}
template <class T> bool operator!=(const RefPtr<T>& a, std::nullptr_t) {
    return a.get() != nullptr;
}
// Lets a RefPtr key a std::map or std::set by object identity.
template <class T> bool operator<(const RefPtr<T>& a, const RefPtr<T>& b) {
    return a.get() < b.get();
}

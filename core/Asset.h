#pragma once

// A loadable image or sound. The loader thread decodes it and sets its id (the
// id the asset manager gave its path); finishLoad then runs once on the main
// thread, where the texture or the sound buffer is made. Assets are shared
// between asset groups through their reference count, which the loader thread
// changes too (the count is atomic).

#include "core/RefCounter.h"

#include <cstdint>

class Asset : public RefCounter {
public:
    static constexpr int32_t kKindImage = 0;
    static constexpr int32_t kKindSound = 1;

    // kind: kKindImage for Image, kKindSound for Sound. The id starts at 0,
    // which no path ever gets.
    explicit Asset(int32_t kind) : m_id(0), m_kind(kind) {}
    ~Asset() override;

    // Main thread, once, when the completion of a fresh load is delivered.
    virtual void finishLoad() = 0;

    int32_t getId() const { return m_id; }
    void setId(int32_t id) { m_id = id; }
    int32_t getKind() const { return m_kind; }

private:
    int32_t m_id;
    int32_t m_kind;
};

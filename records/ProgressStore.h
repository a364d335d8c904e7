#pragma once
// Saved progress: three integers for every (kind of game, extra integer)
// pair, created on demand with zeros and never removed. The game gives the
// values their meaning (Journey level and score, the continue record of a
// game). Records are kept in creation order, the order of "Progress.dat".
// One global store lives for the whole run (instance); tests make their own.

#include "core/HashMap.h"
#include "core/String.h"
#include "records/GameTypeKey.h"
#include "records/UserFile.h"

#include <cstdint>
#include <vector>

struct ProgressKey {
    GameTypeKey key;
    int32_t extra = 0;

    ProgressKey() = default;
    ProgressKey(const GameTypeKey& keyValue, int32_t extraValue)
        : key(keyValue), extra(extraValue) {}

    bool operator==(const ProgressKey& other) const {
        return key == other.key && extra == other.extra;
    }
    bool operator!=(const ProgressKey& other) const { return !(*this == other); }

    // djb2 over the little-endian bytes of key.hash() and then of extra,
    // each byte read as a signed 8-bit value, in uint32 arithmetic.
    uint32_t hash() const;
};

struct ProgressRecord {
    int32_t values[3] = {0, 0, 0};
};

class ProgressStore {
public:
    ProgressStore() = default;
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    static ProgressStore* instance();

    // The record's three integers, created as zeros when missing. The pointer
    // stays valid for the life of the store.
    int32_t* get(const GameTypeKey& key, int32_t extra);
    // Whether the record exists; creates nothing.
    bool contains(const GameTypeKey& key, int32_t extra) const;
    // The record, or null; creates nothing.
    const int32_t* find(const GameTypeKey& key, int32_t extra) const;

    std::vector<ProgressKey>::const_iterator begin() const { return m_order.begin(); }
    std::vector<ProgressKey>::const_iterator end() const { return m_order.end(); }
    uint32_t count() const { return static_cast<uint32_t>(m_order.size()); }

private:
    std::vector<ProgressKey> m_order;
    HashMap<ProgressKey, ProgressRecord> m_values;
};

struct ProgressFileRecord {
    ProgressKey key;
    int32_t values[3] = {0, 0, 0};
};

struct ProgressFile {
    UserFileStatus status;
    std::vector<ProgressFileRecord> records;
};

// "Progress.dat": "BPG0", i32 N, N × {3 × i32 key, i32 extra, 3 × i32}.
ProgressFile parseProgress(const std::vector<uint8_t>& bytes);
void applyProgress(const ProgressFile& file, ProgressStore& store);
std::vector<uint8_t> serializeProgress(const ProgressStore& store);

void loadProgress(ProgressStore& store);
void loadProgress(ProgressStore& store, const String& folder);
bool saveProgress(const ProgressStore& store);
bool saveProgress(const ProgressStore& store, const String& folder);

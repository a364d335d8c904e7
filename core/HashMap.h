#pragma once

// The game's own separately chained hash map, for every lookup table keyed by
// a String, an integer or a small record. It starts with 127 buckets; a key's
// bucket is hash(key) modulo the bucket count; when an insertion lifts
// size / buckets (in single precision) above 0.75 the map grows to 2n + 1
// buckets. It never shrinks. There is no iteration: owners that need an order
// keep their own list of keys.
//
// Entries live in heap records that never move, so a reference returned by
// operator[] stays valid across growth until that entry is erased, the map is
// cleared or destroyed.
//
// Keys: integers hash as their 32 bits read unsigned; any other key type
// supplies `uint32_t hash() const` (String does) and operator==.
//
// No lock: an owner shared with the loader thread guards the map itself.

#include <cstdint>
#include <list>
#include <type_traits>
#include <utility>

template <class K, class Enable = void> struct HashMapKey {
    static uint32_t hash(const K& key) { return key.hash(); }
};

template <class K> struct HashMapKey<K, typename std::enable_if<std::is_integral<K>::value>::type> {
    static uint32_t hash(const K& key) { return static_cast<uint32_t>(key); }
};

template <class K, class V> class HashMap {
public:
    static constexpr uint32_t kInitialBuckets = 127;

    HashMap() : m_buckets(new Bucket[kInitialBuckets]), m_bucketCount(kInitialBuckets), m_size(0) {}
    // A copy has the same bucket count and the same order inside each bucket.
    HashMap(const HashMap& other)
        : m_buckets(new Bucket[other.m_bucketCount]), m_bucketCount(other.m_bucketCount),
          m_size(0) {
        copyFrom(other);
    }
    HashMap& operator=(const HashMap& other) {
        if (this != &other) {
            HashMap copy(other);
            swap(copy);
        }
        return *this;
    }
    ~HashMap() {
        clear();
        delete[] m_buckets;
    }

    // The value of key; an absent key is inserted first with a
    // value-initialised value (0, null, the empty String, ...).
    V& operator[](const K& key) {
        Bucket& bucket = m_buckets[bucketOf(key)];
        for (Entry* entry : bucket) {
            if (entry->key == key) {
                return entry->value;
            }
        }
        Entry* const entry = new Entry(key);
        bucket.push_back(entry);
        ++m_size;
        if (static_cast<float>(m_size) / static_cast<float>(m_bucketCount) > 0.75f) {
            grow();
        }
        return entry->value;
    }

    // Whether key has an entry; never inserts.
    bool contains(const K& key) const { return findEntry(key) != nullptr; }

    // The value of key, or null when absent; never inserts.
    V* find(const K& key) {
        Entry* const entry = findEntry(key);
        return entry != nullptr ? &entry->value : nullptr;
    }
    const V* find(const K& key) const {
        const Entry* const entry = findEntry(key);
        return entry != nullptr ? &entry->value : nullptr;
    }

    // Removes key's entry; an absent key changes nothing.
    void erase(const K& key) {
        Bucket& bucket = m_buckets[bucketOf(key)];
        for (auto it = bucket.begin(); it != bucket.end(); ++it) {
            if ((*it)->key == key) {
                Entry* const entry = *it;
                bucket.erase(it);
                --m_size;
                delete entry;
                return;
            }
        }
    }

    // Destroys every entry, bucket by bucket; the bucket count stays.
    void clear() {
        for (uint32_t i = 0; i < m_bucketCount; ++i) {
            Bucket& bucket = m_buckets[i];
            for (Entry* entry : bucket) {
                delete entry;
            }
            bucket.clear();
        }
        m_size = 0;
    }

    uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint32_t bucketCount() const { return m_bucketCount; }
    // The bucket that key falls into at the current bucket count.
    uint32_t bucketOf(const K& key) const { return HashMapKey<K>::hash(key) % m_bucketCount; }

    void swap(HashMap& other) {
        std::swap(m_buckets, other.m_buckets);
        std::swap(m_bucketCount, other.m_bucketCount);
        std::swap(m_size, other.m_size);
    }

private:
    struct Entry {
        explicit Entry(const K& k) : key(k), value() {}
        K key;
        V value;
    };
    typedef std::list<Entry*> Bucket;

    Entry* findEntry(const K& key) const {
        const Bucket& bucket = m_buckets[bucketOf(key)];
        for (Entry* entry : bucket) {
            if (entry->key == key) {
                return entry;
            }
        }
        return nullptr;
    }

    // Moves the entry records (not copies) into 2n + 1 buckets, visiting the
    // old buckets in order and each from front to back.
    void grow() {
        const uint32_t newCount = m_bucketCount * 2 + 1;
        Bucket* const fresh = new Bucket[newCount];
        for (uint32_t i = 0; i < m_bucketCount; ++i) {
            for (Entry* entry : m_buckets[i]) {
                fresh[HashMapKey<K>::hash(entry->key) % newCount].push_back(entry);
            }
        }
        delete[] m_buckets;
        m_buckets = fresh;
        m_bucketCount = newCount;
    }

    void copyFrom(const HashMap& other) {
        for (uint32_t i = 0; i < other.m_bucketCount; ++i) {
            for (const Entry* entry : other.m_buckets[i]) {
                Entry* const copy = new Entry(entry->key);
                copy->value = entry->value;
                m_buckets[i].push_back(copy);
                ++m_size;
            }
        }
    }

    Bucket* m_buckets;
    uint32_t m_bucketCount;
    uint32_t m_size;
};

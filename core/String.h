#pragma once

// The game's text type: an immutable byte string whose copies share one heap
// block under a reference count. The block holds the length, a cached djb2
// hash (0 until computed) and the count, then the bytes and a NUL, so c_str()
// is always a C string. Text is bytes: no encoding is assumed, comparisons are
// bytewise, and the hash reads bytes as signed 8-bit values.
//
// The count and the cached hash are atomics, because the asset loader thread
// copies Strings (paths) and drops them while the main thread does the same.
// A value is never null: the default String and a String built from a null
// pointer share one empty block that lives in static storage and is never
// freed (nor counted).
//
// Positions are byte offsets. Arguments past the text are clamped to it.

#include <atomic>
#include <cstdint>
#include <list>

class String {
public:
    // Marks "up to the end" for lengths and positions.
    static constexpr uint32_t kNoPos = 0xFFFFFFFFu;

    // The shared empty String.
    String() : m_block(emptyBlock()) {}
    // A copy of length bytes of text (kNoPos: strlen(text)). As with strncpy,
    // copying stops at a NUL in text and the rest of the length is zero bytes;
    // the length is the one asked for. A null text gives the empty String.
    String(const char* text, uint32_t length = kNoPos);
    String(const String& other) : m_block(other.m_block) { addRef(m_block); }
    ~String() { release(m_block); }
    String& operator=(const String& other);

    uint32_t length() const { return m_block->length; }
    const char* c_str() const { return reinterpret_cast<const char*>(m_block + 1); }
    bool empty() const { return m_block->length == 0; }

    String operator+(const String& other) const;
    // other is measured with strlen; null counts as empty.
    String operator+(const char* other) const;

    // Same block, or the same length and no difference found by strncmp over
    // that length.
    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }

    // djb2 (5381, then h * 33 + signed byte), cached in the block.
    uint32_t hash() const;

    // Bytes [from, to); to = kNoPos means the end. to is clamped to the
    // length and from to to. The whole text returns this very block.
    String substring(uint32_t from, uint32_t to = kNoPos) const;

    // Replaces out with the pieces between separators: k separators give
    // k + 1 pieces, empty ones included.
    void split(char separator, std::list<String>& out) const;
    // The same for non-overlapping occurrences of separator, left to right.
    // An empty separator gives the whole text as one piece.
    void split(const String& separator, std::list<String>& out) const;

    // First position >= start holding ch, or -1 (also when start >= length).
    int32_t indexOf(char ch, uint32_t start = 0) const;
    // First position >= start where the whole pattern lies inside the text,
    // or -1. An empty pattern or an empty text gives -1.
    int32_t indexOf(const String& pattern, uint32_t start = 0) const;
    // Last position <= start holding ch, or -1. A start past the last byte
    // (kNoPos included) means the last byte.
    int32_t lastIndexOf(char ch, uint32_t start = kNoPos) const;

    // How many Strings share this block. For tests and diagnostics; the empty
    // block reports 0 because it is never counted.
    uint32_t shareCount() const;

private:
    // Exactly 12 bytes: the text follows at (this + 1), then its NUL, so a
    // block is one malloc of length + 13 bytes.
    struct Block {
        uint32_t length;
        std::atomic<uint32_t> hash;
        std::atomic<uint32_t> count;
        constexpr Block(uint32_t len, uint32_t h, uint32_t c) : length(len), hash(h), count(c) {}
    };
    static_assert(sizeof(std::atomic<uint32_t>) == 4 && std::atomic<uint32_t>::is_always_lock_free,
                  "String block layout");
    static_assert(sizeof(Block) == 12, "the text follows a 12-byte header");

    struct EmptyBlock {
        Block header;
        char nul;
    };

    struct Adopt {};
    String(Block* adopted, Adopt) : m_block(adopted) {}

    static Block* emptyBlock() { return &s_empty.header; }
    static Block* allocate(uint32_t length);
    static char* textOf(Block* block) { return reinterpret_cast<char*>(block + 1); }
    static void addRef(Block* block) {
        if (block != emptyBlock()) {
            block->count.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void release(Block* block) {
        if (block != emptyBlock() && block->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            destroy(block);
        }
    }
    static void destroy(Block* block);

    static EmptyBlock s_empty;

    Block* m_block;
};

// The text after the last '.' of the whole path, so a dot in a folder name
// counts too ("a.b/c" gives "b/c"); the empty String when there is no '.'.
// Case is kept: "PNG" and "png" are different extensions.
String getExtension(const String& path);

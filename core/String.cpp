/*
 * Builds, compares, hashes, cuts and searches immutable texts that sit in reference-counted heap
 * blocks. A block comes from allocate with one reference, is filled by the constructor or
 * operator+ before another String can see it, and afterwards changes only in its count and cached
 * hash. Searches work on byte offsets, and split cuts its pieces through substring. A length that
 * does not fit, or a failed malloc, ends the program, so callers get no error to check.
 */
#include "core/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The header's constructor is constexpr, so this block is ready before a static String in another
// file is constructed. nul sits right behind the 12-byte header, where c_str() looks for text.
String::EmptyBlock String::s_empty = {Block(0, 0, 0), '\0'};

namespace {

[[noreturn]] void outOfMemory() {
    std::fputs("out of memory\n", stderr);
    std::abort();
}

} // namespace

String::Block* String::allocate(uint32_t length) {
    // The block size is length + 13 in 32-bit arithmetic; a length that
    // would wrap it cannot be stored.
    if (length > 0xFFFFFFFFu - 13u) {
        outOfMemory();
    }
    // A length of 5 takes 18 bytes: 12 of header, 5 of text and the NUL.
    void* memory = std::malloc(static_cast<size_t>(length) + 13u);
    if (memory == nullptr) {
        outOfMemory();
    }
    // The count of 1 is the caller's. The text bytes are uninitialised until the caller fills
    // them.
    Block* block = new (memory) Block(length, 0, 1);
    textOf(block)[length] = '\0';
    return block;
}

void String::destroy(Block* block) {
    // The block was placed into malloc memory, so it is destroyed by hand and then freed; delete
    // would not match.
    block->~Block();
    std::free(block);
}

String::String(const char* text, uint32_t length) {
    if (text == nullptr) {
        m_block = emptyBlock();
        return;
    }
    if (length == kNoPos) {
        const size_t measured = std::strlen(text);
        // Tested before the cast, which would cut a longer size_t down to a wrong length.
        if (measured > 0xFFFFFFFFu - 13u) {
            outOfMemory();
        }
        length = static_cast<uint32_t>(measured);
    }
    m_block = allocate(length);
    // strncpy writes no terminator when the text fills the length; allocate has already put one
    // there.
    std::strncpy(textOf(m_block), text, length);
}

String& String::operator=(const String& other) {
    // The new block gains its reference first, so assigning a String to
    // itself (or to a copy of itself) never frees the block.
    Block* const old = m_block;
    addRef(other.m_block);
    m_block = other.m_block;
    release(old);
    return *this;
}

String String::operator+(const String& other) const {
    const uint32_t a = length();
    const uint32_t b = other.length();
    // allocate accepted a, so it is at most 0xFFFFFFFF - 13 and this subtraction cannot wrap,
    // whereas a + b could.
    if (b > 0xFFFFFFFFu - 13u - a) {
        outOfMemory();
    }
    Block* const block = allocate(a + b);
    std::memcpy(textOf(block), c_str(), a);
    std::memcpy(textOf(block) + a, other.c_str(), b);
    // Adopt takes over the reference that allocate counted; an addRef here would keep the block
    // from ever being freed.
    return String(block, Adopt());
}

String String::operator+(const char* other) const {
    const size_t b = other == nullptr ? 0 : std::strlen(other);
    const uint32_t a = length();
    if (b > 0xFFFFFFFFu - 13u - a) {
        outOfMemory();
    }
    Block* const block = allocate(a + static_cast<uint32_t>(b));
    std::memcpy(textOf(block), c_str(), a);
    // other may be null here, and memcpy must not be given a null pointer even for zero bytes.
    if (b > 0) {
        std::memcpy(textOf(block) + a, other, b);
    }
    return String(block, Adopt());
}

bool String::operator==(const String& other) const {
    if (m_block == other.m_block) {
        return true;
    }
    if (length() != other.length()) {
        return false;
    }
    return std::strncmp(c_str(), other.c_str(), length()) == 0;
}

uint32_t String::hash() const {
    const uint32_t cached = m_block->hash.load(std::memory_order_relaxed);
    // 0 stands for "not computed", so a text that really hashes to 0 is hashed again on each call.
    if (cached != 0) {
        return cached;
    }
    uint32_t h = 5381;
    const char* const text = c_str();
    for (uint32_t i = 0; i < length(); ++i) {
        // The signed cast gives the same hash whether plain char is signed or not. "a" gives 5381
        // * 33 + 97 = 177670; the byte 0xE9 counts as -23.
        const int32_t b = static_cast<signed char>(text[i]);
        h = h * 33u + static_cast<uint32_t>(b);
    }
    // Every thread computes the same value, so a race only repeats the work.
    m_block->hash.store(h, std::memory_order_relaxed);
    return h;
}

String String::substring(uint32_t from, uint32_t to) const {
    // to is clamped first and from against the result, so end - start cannot wrap: (4, 2) on five
    // bytes becomes (2, 2), an empty piece.
    const uint32_t end = to > length() ? length() : to;
    const uint32_t start = from > end ? end : from;
    if (start == 0 && end == length()) {
        return *this;
    }
    return String(c_str() + start, end - start);
}

void String::split(char separator, std::list<String>& out) const {
    // This String must not be an element of out, since clearing would destroy it before it is
    // read.
    out.clear();
    const char* const text = c_str();
    uint32_t start = 0;
    for (uint32_t p = 0; p < length(); ++p) {
        if (text[p] == separator) {
            out.push_back(substring(start, p));
            start = p + 1;
        }
    }
    // The last piece has no separator after it. "a,,b" gives "a", "" and "b"; "a," ends with an
    // empty piece.
    out.push_back(substring(start, length()));
}

void String::split(const String& separator, std::list<String>& out) const {
    out.clear();
    const uint32_t sepLength = separator.length();
    if (sepLength == 0) {
        // Searching for nothing would find it everywhere and never advance.
        out.push_back(*this);
        return;
    }
    const char* const text = c_str();
    uint32_t start = 0;
    uint32_t p = 0;
    // The first test keeps length() - sepLength from wrapping. Splitting "aaa" at "aa" matches at
    // 0, moves p to 2 and stops, giving "" and "a".
    while (sepLength <= length() && p <= length() - sepLength) {
        if (std::memcmp(text + p, separator.c_str(), sepLength) == 0) {
            out.push_back(substring(start, p));
            p += sepLength;
            start = p;
        } else {
            ++p;
        }
    }
    out.push_back(substring(start, length()));
}

int32_t String::indexOf(char ch, uint32_t start) const {
    const char* const text = c_str();
    for (uint32_t p = start; p < length(); ++p) {
        if (text[p] == ch) {
            return static_cast<int32_t>(p);
        }
    }
    return -1;
}

int32_t String::indexOf(const String& pattern, uint32_t start) const {
    const uint32_t n = pattern.length();
    // n > length() must be refused here, or the loop bound length() - n would wrap and memcmp
    // would read past the text.
    if (length() == 0 || start >= length() || n == 0 || n > length()) {
        return -1;
    }
    const char* const text = c_str();
    for (uint32_t p = start; p <= length() - n; ++p) {
        if (std::memcmp(text + p, pattern.c_str(), n) == 0) {
            return static_cast<int32_t>(p);
        }
    }
    return -1;
}

int32_t String::lastIndexOf(char ch, uint32_t start) const {
    if (length() == 0) {
        return -1;
    }
    const uint32_t from = start >= length() ? length() - 1 : start;
    const char* const text = c_str();
    // p is unsigned, so it is tested before it is decremented: with from = 2 the body sees 2, 1
    // and 0, then the loop ends.
    for (uint32_t p = from + 1; p-- > 0;) {
        if (text[p] == ch) {
            return static_cast<int32_t>(p);
        }
    }
    return -1;
}

uint32_t String::shareCount() const {
    return m_block->count.load(std::memory_order_relaxed);
}

String getExtension(const String& path) {
    const int32_t dot = path.lastIndexOf('.');
    if (dot < 0) {
        return String();
    }
    // For "name." this asks for position 5 of 5 bytes, which substring turns into an empty text.
    return path.substring(static_cast<uint32_t>(dot) + 1);
}

#pragma once
// What sits in a board cell or flies over the board: the kind of piece and
// the row of its image to draw (its expression). Copied by value. Kind 0 with
// frame 0 is the empty descriptor of a free cell.

#include <cstdint>

struct BloopDesc {
    // Kinds: 0 empty, 1..7 colours, then the special pieces below. 13 and up
    // are never valid.
    static constexpr uint8_t kEmpty = 0;
    static constexpr uint8_t kFirstColour = 1;
    static constexpr uint8_t kLastColour = 7;
    static constexpr uint8_t kColourCount = 7;
    static constexpr uint8_t kSkull = 8;
    static constexpr uint8_t kRowbuilder = 9;
    static constexpr uint8_t kStone = 10;
    static constexpr uint8_t kWildcard = 11;
    static constexpr uint8_t kSpider = 12;
    static constexpr uint8_t kKindCount = 13;

    uint8_t kind = kEmpty;
    // 0 normal; 2 and 3 are the startled faces a landing gives its neighbours.
    uint32_t frame = 0;

    BloopDesc() = default;
    BloopDesc(uint8_t kindValue, uint32_t frameValue) : kind(kindValue), frame(frameValue) {}

    bool isEmpty() const { return kind == kEmpty; }
    bool isColour() const { return kind >= kFirstColour && kind <= kLastColour; }
    bool isMagic() const { return kind >= kRowbuilder && kind <= kWildcard; }
};

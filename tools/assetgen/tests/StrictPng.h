// A deliberately strict PNG reader for the tests: the signature, chunk
// CRCs, only IHDR/IDAT/IEND, 8-bit RGBA without interlace, and every
// filter type; anything else is a failure with a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StrictPng {
    int m_width = 0;
    int m_height = 0;
    int m_colourType = -1;
    std::vector<std::string> m_chunks; // chunk types in file order
    std::vector<uint8_t> m_rgba;       // m_width * m_height * 4

    const uint8_t* pixel(int x, int y) const {
        return &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    }
};

bool readStrictPng(const std::string& path, StrictPng& out, std::string& error);

#pragma once
// The credit lines of the about box, top to bottom. Two empty lines in a row
// end the part that scrolls; the first of them still counts, as the gap after
// the last line. Built once at start-up.

#include <cstdint>

#include "core/String.h"

constexpr int32_t kAboutLineTableSize = 18;
extern const String aboutLines[kAboutLineTableSize];

#pragma once

// Reads the CLIPBOARD selection's text on its own X connection through a
// hidden 1 x 1 window: UTF8_STRING, else STRING (Latin-1, converted to
// UTF-8). An empty clipboard gives "" at once; an owner that does not answer
// within timeoutMs, or answers incrementally, gives "". At most 64 KiB.

#include "core/String.h"

String readX11Clipboard(int timeoutMs);

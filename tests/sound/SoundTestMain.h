#pragma once

#include <string>

// Where this process's wave capture goes (set before the first audio call).
const std::string& waveCapturePath();

#pragma once

// The benchmarks' driver that draws nothing lives beside the renderer, which sketches frames
// through it.
#include "graphics/NullRenderDriver.h"

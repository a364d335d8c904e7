/*
 * Gives Asset's virtual destructor a single out-of-line home, anchoring its vtable.
 */
#include "core/Asset.h"

Asset::~Asset() {}

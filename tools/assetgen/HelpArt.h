// The help pictures: small framed scenes of generated pieces, each showing
// one rule (transport, drops, danger, the cannon, magic pieces, tournaments
// and the spider's moves). Pieces sit at half size, 32 pixels a cell, on the
// board's own staggered rows.
#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/NameRandom.h"

#include <string>

// which names the scene; any name not otherwise known is a spider scene.
void helpScene(Canvas& c, const std::string& which, NameRandom& random);

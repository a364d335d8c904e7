/*
 * Destroys the base part of a stream; close is not called here.
 */
#include "core/AssetIO.h"

AssetIO::~AssetIO() {}

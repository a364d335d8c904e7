#include "assets/PackageKey.h"

// Only linked when no object of the program defines the key: the packer's generated source,
// compiled into the game and the inspection tool, is found first and keeps this file out.
const unsigned char kBpkPublicKey[] = {0};
const std::size_t kBpkPublicKeyLen = 0;
const unsigned char kBpkSignature[] = {0};
const std::size_t kBpkSignatureLen = 0;

#pragma once

#include <cstddef>

// The public key and the signature of the package this program ships with, made by the packer
// at every pack and compiled into the game from the packer's generated source, so the package
// and the key cannot disagree. The key is DER (a SEQUENCE of the public value, p, q and g), the
// signature a DER DSA_SIG over the SHA-1 of the whole package; the lengths vary from pack to
// pack with leading zeros.
//
// A program that links no generated source gets a placeholder from this library that decodes
// as no key, so any package it opens is reported as corrupt.
extern const unsigned char kBpkPublicKey[];
extern const std::size_t kBpkPublicKeyLen;
extern const unsigned char kBpkSignature[];
extern const std::size_t kBpkSignatureLen;

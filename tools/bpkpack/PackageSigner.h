#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

// A DSA key pair of a 2048-bit group with a 224-bit subgroup, made fresh by the constructor
// and kept only in memory: the private half is never encoded, written or copied out. Signs the
// SHA-1 digest of a whole package and hands out the public half as DER (a SEQUENCE of the
// public value, p, q and g), the form the game decodes. Making the key takes a fraction of a
// second; tests make one per process.
class PackageSigner {
public:
    // Throws std::runtime_error when OpenSSL cannot make the key.
    PackageSigner();
    ~PackageSigner();
    PackageSigner(const PackageSigner&) = delete;
    PackageSigner& operator=(const PackageSigner&) = delete;

    const std::vector<uint8_t>& getPublicKey() const { return m_publicKey; }

    // The DER DSA_SIG of the SHA-1 of bytes, checked with the game's own verification before
    // it is returned; throws std::runtime_error when signing or that check fails.
    std::vector<uint8_t> sign(const std::vector<uint8_t>& bytes) const;

    // C++ source defining kBpkPublicKey, kBpkSignature and their lengths (PackageKey.h).
    static std::string makeKeySource(const std::vector<uint8_t>& publicKey,
                                     const std::vector<uint8_t>& signature);

private:
    EVP_PKEY* m_key = nullptr;
    std::vector<uint8_t> m_publicKey;
};

#include "tools/bpkpack/PackageSigner.h"

#include "assets/PackageFile.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

const int kPrimeBits = 2048;
const int kSubgroupBits = 224;

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
typedef std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter> ContextPtr;

void appendArray(std::string& out, const char* name, const std::vector<uint8_t>& bytes) {
    out += "const unsigned char ";
    out += name;
    out += "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", bytes[i]);
        out += i % 12 == 0 ? "\n    " : " ";
        out += hex;
        out += ",";
    }
    out += "\n};\n";
}

} // namespace

PackageSigner::PackageSigner() {
    const ContextPtr paramContext(EVP_PKEY_CTX_new_from_name(nullptr, "DSA", nullptr));
    EVP_PKEY* rawParams = nullptr;
    if (!paramContext || EVP_PKEY_paramgen_init(paramContext.get()) != 1 ||
        EVP_PKEY_CTX_set_dsa_paramgen_bits(paramContext.get(), kPrimeBits) != 1 ||
        EVP_PKEY_CTX_set_dsa_paramgen_q_bits(paramContext.get(), kSubgroupBits) != 1 ||
        EVP_PKEY_paramgen(paramContext.get(), &rawParams) != 1) {
        throw std::runtime_error("cannot make DSA parameters");
    }
    const std::unique_ptr<EVP_PKEY, PkeyDeleter> params(rawParams);
    const ContextPtr keyContext(EVP_PKEY_CTX_new_from_pkey(nullptr, params.get(), nullptr));
    if (!keyContext || EVP_PKEY_keygen_init(keyContext.get()) != 1 ||
        EVP_PKEY_keygen(keyContext.get(), &m_key) != 1) {
        throw std::runtime_error("cannot make a DSA key");
    }
    unsigned char* der = nullptr;
    const int length = i2d_PublicKey(m_key, &der);
    if (length <= 0) {
        EVP_PKEY_free(m_key);
        throw std::runtime_error("cannot encode the public key");
    }
    m_publicKey.assign(der, der + length);
    OPENSSL_free(der);
}

PackageSigner::~PackageSigner() {
    EVP_PKEY_free(m_key);
}

std::vector<uint8_t> PackageSigner::sign(const std::vector<uint8_t>& bytes) const {
    uint8_t digest[PackageFile::kDigestSize];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &digestLength, EVP_sha1(), nullptr) != 1 ||
        digestLength != PackageFile::kDigestSize) {
        throw std::runtime_error("cannot digest the package");
    }
    const ContextPtr context(EVP_PKEY_CTX_new(m_key, nullptr));
    size_t length = 0;
    if (!context || EVP_PKEY_sign_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha1()) != 1 ||
        EVP_PKEY_sign(context.get(), nullptr, &length, digest, digestLength) != 1) {
        throw std::runtime_error("cannot sign the package");
    }
    std::vector<uint8_t> signature(length);
    if (EVP_PKEY_sign(context.get(), signature.data(), &length, digest, digestLength) != 1) {
        throw std::runtime_error("cannot sign the package");
    }
    signature.resize(length);
    if (!PackageFile::verifyDigest(digest, m_publicKey.data(), m_publicKey.size(), signature.data(),
                                   signature.size())) {
        throw std::runtime_error("the package's signature does not verify");
    }
    return signature;
}

std::string PackageSigner::makeKeySource(const std::vector<uint8_t>& publicKey,
                                         const std::vector<uint8_t>& signature) {
    std::string out = "// Made by bpkpack together with Bloop.bpk; do not edit.\n"
                      "#include \"assets/PackageKey.h\"\n\n";
    appendArray(out, "kBpkPublicKey", publicKey);
    out += "const std::size_t kBpkPublicKeyLen = sizeof(kBpkPublicKey);\n\n";
    appendArray(out, "kBpkSignature", signature);
    out += "const std::size_t kBpkSignatureLen = sizeof(kBpkSignature);\n";
    return out;
}

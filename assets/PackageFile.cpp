/*
 * Opens the package, proves it genuine and turns its directory into lookups for member streams.
 * The constructors run one fixed order: open, digest the whole file, verify the signature, then
 * parse the directory. The byte count from the digest pass becomes the bound for all directory
 * checks. A failure on the way ends the program instead of returning, so a constructed object
 * holds an open file and a complete directory. After that, open() only pairs a directory entry
 * with the shared file and lock.
 */
#include "assets/PackageFile.h"

#include "assets/PackageAssetIO.h"
#include "assets/PackageKey.h"
#include "core/FatalAlert.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const size_t kReadPiece = 65536;
const char kMagic[4] = {'B', 'P', 'K', '0'};
// Magic and count, then at least a name length, an offset and a size per entry.
const int64_t kHeaderSize = 8;
const int64_t kSmallestEntry = 12;

[[noreturn]] void missingDataFile() {
    showMissingDataFile();
}

[[noreturn]] void corruptDataFile() {
    showCorruptDataFile();
}

// The directory's offsets and sizes are 32-bit: a longer file cannot be a package.
const int64_t kLargestPackage = INT32_MAX;

// The package file opened for reading; only a regular file is one. A FIFO in its place would
// hold up the open, and a device such as /dev/zero would be digested for ever.
FILE* openPackage(const String& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        missingDataFile();
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        missingDataFile();
    }
    if (info.st_size > kLargestPackage) {
        ::close(fd);
        corruptDataFile();
    }
    // Non-blocking mode was needed for the open alone, so it is cleared before stdio reads from
    // the descriptor. Once fdopen succeeds the FILE owns the descriptor; until then each failure
    // path has to close it here.
    const int flags = ::fcntl(fd, F_GETFL);
    FILE* const file =
        flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        missingDataFile();
    }
    return file;
}

// A size of 0 must be answered separately, because fread returns 0 for it and an empty member name
// would look like a failed read.
bool readExactly(FILE* file, void* buffer, size_t size) {
    return size == 0 || std::fread(buffer, size, 1, file) == 1;
}

// Built byte by byte, so the result does not depend on the host's byte order: 2C 01 00 00 gives
// 300. The value is left alone when the read fails.
bool readLittleEndian(FILE* file, uint32_t& value) {
    uint8_t bytes[4];
    if (!readExactly(file, bytes, sizeof bytes)) {
        return false;
    }
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
            uint32_t(bytes[3]) << 24;
    return true;
}

struct MdContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

} // namespace

// The semaphore starts at 1, so it works as a mutex: one stream at a time gets past wait() until
// it posts.
PackageFile::PackageFile(const String& path) : m_lock(1) {
    openAndVerify(path, kBpkPublicKey, kBpkPublicKeyLen, kBpkSignature, kBpkSignatureLen);
}

PackageFile::PackageFile(const String& path, const uint8_t* publicKey, size_t publicKeyLen,
                         const uint8_t* signature, size_t signatureLen)
    : m_lock(1) {
    openAndVerify(path, publicKey, publicKeyLen, signature, signatureLen);
}

PackageFile::~PackageFile() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

void PackageFile::openAndVerify(const String& path, const uint8_t* publicKey, size_t publicKeyLen,
                                const uint8_t* signature, size_t signatureLen) {
    m_file = openPackage(path);
    // Nothing of the file is believed before the signature holds: a damaged count or length
    // must not decide how much is allocated or read.
    uint8_t digest[kDigestSize];
    int64_t fileSize = 0;
    // Short-circuit order matters: the digest is filled in only when digestFile succeeds, and
    // verifyDigest must not see it otherwise.
    if (!digestFile(m_file, digest, fileSize) ||
        !verifyDigest(digest, publicKey, publicKeyLen, signature, signatureLen)) {
        corruptDataFile();
    }
    if (!readDirectory(fileSize)) {
        corruptDataFile();
    }
}

// Walks the entries in file order and keeps position in step with what has been read, so that each
// length can be checked against the bytes left. On false, entries already stored stay behind,
// which is harmless only because the caller then ends the program.
bool PackageFile::readDirectory(int64_t fileSize) {
    // The digest pass left the file at its end.
    if (std::fseek(m_file, 0, SEEK_SET) != 0) {
        return false;
    }
    char magic[sizeof kMagic];
    uint32_t rawCount = 0;
    if (fileSize < kHeaderSize || !readExactly(m_file, magic, sizeof magic) ||
        std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !readLittleEndian(m_file, rawCount)) {
        return false;
    }
    const int32_t count = int32_t(rawCount);
    // The count is read as signed, so 0 and values with the top bit set both give an empty
    // directory, and every lookup then finds nothing.
    if (count < 1) {
        return true;
    }
    // Bounds the loop before it starts. A 44-byte file has 36 bytes after the header, room for at
    // most 3 entries of 12, so a count of 4 is refused.
    if (count > (fileSize - kHeaderSize) / kSmallestEntry) {
        return false;
    }
    int64_t position = kHeaderSize;
    std::vector<char> name;
    for (int32_t index = 0; index < count; ++index) {
        uint32_t nameLength = 0;
        if (!readLittleEndian(m_file, nameLength)) {
            return false;
        }
        position += 4;
        // Checked before the resize, so a length cannot ask for more memory than the file has
        // bytes. The 8 keeps room for the offset and size. In a 20-byte file the first length ends
        // at 12, leaving 20 - 12 - 8 = 0, so only an empty name passes.
        if (int64_t(nameLength) > fileSize - position - 8) {
            return false;
        }
        name.resize(nameLength);
        uint32_t rawOffset = 0;
        uint32_t rawSize = 0;
        if (!readExactly(m_file, name.data(), nameLength) || !readLittleEndian(m_file, rawOffset) ||
            !readLittleEndian(m_file, rawSize)) {
            return false;
        }
        position += int64_t(nameLength) + 8;
        PackageEntry entry;
        entry.m_offset = int32_t(rawOffset);
        entry.m_size = int32_t(rawSize);
        // A raw value of 0x80000000 or more turns negative and is refused. The sum is taken in 64
        // bits, since two large int32 values would overflow. A member may end exactly at the end
        // of the file.
        if (entry.m_offset < 0 || entry.m_size < 0 ||
            int64_t(entry.m_offset) + int64_t(entry.m_size) > fileSize) {
            return false;
        }
        const String key(name.data(), nameLength);
        // For a repeated name the map keeps the last entry, while the two vectors below grow
        // together and keep every one, so an index means the same entry in both.
        m_directory[key] = entry;
        m_entryNames.push_back(key);
        m_entries.push_back(entry);
    }
    return true;
}

AssetIO* PackageFile::open(const String& name) {
    // Lookups only read the directory, so both threads may open members at once.
    const PackageEntry* const entry = m_directory.find(name);
    if (entry == nullptr) {
        return nullptr;
    }
    return new PackageAssetIO(m_file, &m_lock, entry->m_offset, entry->m_size);
}

bool PackageFile::digestFile(FILE* file, uint8_t digest[kDigestSize], int64_t& bytesRead) {
    bytesRead = 0;
    const std::unique_ptr<EVP_MD_CTX, MdContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) {
        std::printf("DigestInit failed\n");
        return false;
    }
    std::unique_ptr<uint8_t[]> piece(new uint8_t[kReadPiece]);
    for (;;) {
        // A return of 0 means either end of file or a read error; the ferror test after the loop
        // tells them apart, so a partly read file never yields a digest.
        const size_t got = std::fread(piece.get(), 1, kReadPiece, file);
        if (got == 0) {
            break;
        }
        bytesRead += int64_t(got);
        if (EVP_DigestUpdate(context.get(), piece.get(), got) != 1) {
            return false;
        }
    }
    unsigned int length = 0;
    return !std::ferror(file) && EVP_DigestFinal_ex(context.get(), digest, &length) == 1 &&
           length == kDigestSize;
}

bool PackageFile::verifyDigest(const uint8_t digest[kDigestSize], const uint8_t* publicKey,
                               size_t publicKeyLen, const uint8_t* signature, size_t signatureLen) {
    if (publicKey == nullptr || signature == nullptr || publicKeyLen == 0 || signatureLen == 0) {
        return false;
    }
    // d2i_PublicKey advances the pointer it is given, so it gets a copy.
    const unsigned char* cursor = publicKey;
    const std::unique_ptr<EVP_PKEY, PkeyDeleter> key(
        d2i_PublicKey(EVP_PKEY_DSA, nullptr, &cursor, long(publicKeyLen)));
    if (!key) {
        return false;
    }
    const std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter> context(
        EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context || EVP_PKEY_verify_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha1()) != 1) {
        return false;
    }
    // Only 1 means a valid signature; a mismatch gives 0 and other errors may be negative, so
    // testing for non-zero would accept an error.
    return EVP_PKEY_verify(context.get(), signature, signatureLen, digest, kDigestSize) == 1;
}

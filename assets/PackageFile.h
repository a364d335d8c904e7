#pragma once

#include "core/HashMap.h"
#include "core/RefCounter.h"
#include "core/Semaphore.h"
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class AssetIO;

// One member of the package: where its bytes lie, absolute from the start of the package file.
struct PackageEntry {
    int32_t m_offset = 0;
    int32_t m_size = 0;
};

// The signed asset package "Bloop.bpk", open for the life of the object. The file is "BPK0",
// a little-endian int32 member count N, N directory entries {u32 name length, name bytes,
// int32 offset, int32 size} and the members' bytes, stored as they are.
//
// Construction digests the whole file with SHA-1 and checks the DSA signature of that digest
// before it trusts a byte of it; only then is the directory parsed, with every count, length,
// offset and size checked against the file. A package that cannot be opened, or that is not a
// regular file (a FIFO, a device, a folder), ends the program with the "Missing data file"
// alert; one longer than 32-bit offsets can reach, or that fails any check, with "Corrupt data
// file" (FatalAlert.h). Member names match exactly; a later entry of a name replaces an earlier
// one.
//
// All member streams share the one open file; each read seeks and reads under the package's
// lock, so the loader thread and the main thread may read members at once. The directory is
// written only by the constructor and read without a lock afterwards. Held through RefPtr by
// the asset manager; member streams hold no reference and must not outlive it.
class PackageFile : public RefCounter {
public:
    static const size_t kDigestSize = 20;

    // Verifies against the key and signature compiled into the program (PackageKey.h).
    explicit PackageFile(const String& path);
    // Verifies against the given DER key and signature, for packages made by tests and tools.
    PackageFile(const String& path, const uint8_t* publicKey, size_t publicKeyLen,
                const uint8_t* signature, size_t signatureLen);
    ~PackageFile() override;
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    // A new stream (count 1) over the member, at its first byte; null when there is none.
    AssetIO* open(const String& name);

    // The directory in file order, duplicates included.
    size_t getEntryCount() const { return m_entryNames.size(); }
    const String& getEntryName(size_t index) const { return m_entryNames[index]; }
    const PackageEntry& getEntry(size_t index) const { return m_entries[index]; }

    // SHA-1 of everything file yields from its current position on, read in 64 KiB pieces;
    // bytesRead gets the count. False when the digest cannot be set up ("DigestInit failed" is
    // printed) or a read fails.
    static bool digestFile(FILE* file, uint8_t digest[kDigestSize], int64_t& bytesRead);
    // True only when the DER signature is a valid DSA signature of the digest under the DER
    // public key; a key or signature that does not decode is false.
    static bool verifyDigest(const uint8_t digest[kDigestSize], const uint8_t* publicKey,
                             size_t publicKeyLen, const uint8_t* signature, size_t signatureLen);

private:
    void openAndVerify(const String& path, const uint8_t* publicKey, size_t publicKeyLen,
                       const uint8_t* signature, size_t signatureLen);
    bool readDirectory(int64_t fileSize);

    HashMap<String, PackageEntry> m_directory;
    FILE* m_file = nullptr;
    Semaphore m_lock;
    std::vector<String> m_entryNames;
    std::vector<PackageEntry> m_entries;
};

/*
 * Keeps three integers per key in memory and carries them to and from a file. The store pairs a
 * vector of keys, which fixes the order of iteration and saving, with a map that holds the values;
 * get() is what adds to both, so they stay in step. Loading runs read, parse, copy of a damaged
 * file, then apply, and saving turns the store into bytes that replace the file.
 */
#include "records/ProgressStore.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

namespace {

const char kMagic[] = "BPG0";
const char kFileName[] = "Progress.dat";

// Sign extension matters here: byte 0xFF counts as -1, not 255. From 5381 it gives 5381 * 33 - 1 =
// 177572, where an unsigned byte would give 177828.
uint32_t addBytes(uint32_t hash, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int8_t byte = static_cast<int8_t>(static_cast<uint8_t>(word >> shift));
        hash = hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(byte));
    }
    return hash;
}

} // namespace

uint32_t ProgressKey::hash() const {
    return addBytes(addBytes(5381u, key.hash()), static_cast<uint32_t>(extra));
}

ProgressStore* ProgressStore::instance() {
    static ProgressStore store;
    return &store;
}

int32_t* ProgressStore::get(const GameTypeKey& key, int32_t extra) {
    const ProgressKey progressKey(key, extra);
    // Must come before the map's operator[], which creates the entry. A key pushed twice would be
    // written twice by serializeProgress.
    if (!m_values.contains(progressKey)) {
        m_order.push_back(progressKey);
    }
    // The map never moves its entries, so the address outlives later inserts.
    return m_values[progressKey].values;
}

bool ProgressStore::contains(const GameTypeKey& key, int32_t extra) const {
    return m_values.contains(ProgressKey(key, extra));
}

const int32_t* ProgressStore::find(const GameTypeKey& key, int32_t extra) const {
    const ProgressRecord* record = m_values.find(ProgressKey(key, extra));
    return record ? record->values : nullptr;
}

ProgressFile parseProgress(const std::vector<uint8_t>& bytes) {
    ProgressFile file;
    ByteReader reader(bytes.data(), bytes.size());
    if (!reader.expectMagic(kMagic, 4)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    // Set ahead of the reads so that each early return below reports damage and only has to fill
    // in the offset.
    file.status.outcome = UserFileOutcome::Damaged;
    int32_t count = 0;
    if (!reader.readInt32(count)) {
        file.status.offset = reader.offset();
        return file;
    }
    // A zero or negative count reads no records and still ends as Complete, at offset 8.
    for (int32_t i = 0; i < count; ++i) {
        ProgressFileRecord record;
        // && reads the fields left to right, which is the file order, and stops at the first one
        // that fails.
        const bool whole =
            reader.readInt32(record.key.key.players) && reader.readInt32(record.key.key.mode) &&
            reader.readInt32(record.key.key.difficulty) && reader.readInt32(record.key.extra) &&
            reader.readInt32(record.values[0]) && reader.readInt32(record.values[1]) &&
            reader.readInt32(record.values[2]);
        // The cut record is dropped, but those before it stay in file.records and are still
        // applied.
        if (!whole) {
            file.status.offset = reader.offset();
            return file;
        }
        file.records.push_back(record);
    }
    file.status = {UserFileOutcome::Complete, reader.offset()};
    return file;
}

void applyProgress(const ProgressFile& file, ProgressStore& store) {
    for (const ProgressFileRecord& record : file.records) {
        // A key that occurs twice keeps its first place in the order and takes the later values.
        int32_t* values = store.get(record.key.key, record.key.extra);
        values[0] = record.values[0];
        values[1] = record.values[1];
        values[2] = record.values[2];
    }
}

std::vector<uint8_t> serializeProgress(const ProgressStore& store) {
    ByteWriter writer;
    writer.writeBytes(kMagic, 4);
    writer.writeInt32(static_cast<int32_t>(store.count()));
    for (const ProgressKey& key : store) {
        writer.writeInt32(key.key.players);
        writer.writeInt32(key.key.mode);
        writer.writeInt32(key.key.difficulty);
        writer.writeInt32(key.extra);
        const int32_t* values = store.find(key.key, key.extra);
        for (int i = 0; i < 3; ++i) {
            // Zeros stand in for a null so that each record keeps its 28 bytes; two records make 8
            // + 2 * 28 = 64 bytes.
            writer.writeInt32(values ? values[i] : 0);
        }
    }
    return writer.bytes();
}

void loadProgress(ProgressStore& store) {
    loadProgress(store, defaultUserFolder());
}

void loadProgress(ProgressStore& store, const String& folder) {
    const String path = userFilePath(folder, kFileName);
    const UserFileData data = readUserFile(path);
    if (!data.present) {
        return;
    }
    const ProgressFile file = parseProgress(data.bytes);
    // Runs before the store is filled, so the original bytes are set aside before a later save can
    // replace them.
    keepDamagedCopy(path, data, file.status);
    applyProgress(file, store);
}

bool saveProgress(const ProgressStore& store) {
    return saveProgress(store, defaultUserFolder());
}

bool saveProgress(const ProgressStore& store, const String& folder) {
    // An empty folder gives an empty path, for which writeUserFile returns false.
    return writeUserFile(userFilePath(folder, kFileName), serializeProgress(store));
}

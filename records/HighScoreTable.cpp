/*
 * Keeps one score list per kind of game and turns the whole set into file bytes and back. Loading
 * reads the bytes, parses them into a plain HighScoreFile, lets a damaged file be kept aside, and
 * only then feeds the entries into the table, so parsing never touches live scores. Saving goes
 * the other way in one step. The key vector and the map must hold the same keys, because the
 * vector gives the file its count and order while the map holds the lists.
 */
#include "records/HighScoreTable.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "records/NameLength.h"

namespace {

const char kMagic[] = "BHS0";
const char kFileName[] = "HighScores.dat";

} // namespace

HighScoreList& HighScoreTable::getList(const GameTypeKey& key) {
    if (!m_lists.contains(key)) {
        // A key enters the order only while the map lacks it, and the map creates its list just
        // below, so each key is listed once.
        m_keys.push_back(key);
    }
    return m_lists[key];
}

const HighScoreList* HighScoreTable::findList(const GameTypeKey& key) const {
    return m_lists.find(key);
}

void HighScoreTable::clear() {
    m_keys.clear();
    m_lists.clear();
}

void HighScoreTable::removeCheesy() {
    for (const GameTypeKey& key : m_keys) {
        m_lists[key].removeCheesy();
    }
}

HighScoreFile parseHighScores(const std::vector<uint8_t>& bytes) {
    HighScoreFile file;
    ByteReader reader(bytes.data(), bytes.size());
    if (!reader.expectMagic(kMagic, 4)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    // Damaged is assumed from here on, so each early return only adds the offset; the tables read
    // so far stay in the result.
    file.status.outcome = UserFileOutcome::Damaged;
    uint32_t tableCount = 0;
    if (!reader.readUInt32(tableCount)) {
        file.status.offset = reader.offset();
        return file;
    }
    for (uint32_t t = 0; t < tableCount; ++t) {
        HighScoreFileTable table;
        int32_t entryCount = 0;
        if (!reader.readInt32(table.key.players) || !reader.readInt32(table.key.mode) ||
            !reader.readInt32(table.key.difficulty) || !reader.readInt32(entryCount)) {
            file.status.offset = reader.offset();
            return file;
        }
        // Stored before its entries are read, so a break inside them loses only the rest: a file
        // that ends in the seventh entry still yields this table with six.
        file.tables.push_back(table);
        HighScoreFileTable& kept = file.tables.back();
        // A count of zero or less reads nothing and leaves a table with a key but no entries.
        for (int32_t e = 0; e < entryCount; ++e) {
            HighScoreEntry entry;
            uint8_t cheesy = 0;
            uint8_t won = 0;
            if (!reader.readString(entry.name, kMaxNameLength) || !reader.readUInt32(entry.score) ||
                !reader.readByte(cheesy) || !reader.readByte(won)) {
                file.status.offset = reader.offset();
                return file;
            }
            entry.cheesy = cheesy != 0;
            entry.won = won != 0;
            kept.entries.push_back(entry);
        }
    }
    file.status = {UserFileOutcome::Complete, reader.offset()};
    return file;
}

void applyHighScores(const HighScoreFile& file, HighScoreTable& table) {
    for (const HighScoreFileTable& stored : file.tables) {
        HighScoreList& list = table.getList(stored.key);
        for (const HighScoreEntry& entry : stored.entries) {
            // Entries go into whatever the list already holds. With a new list, 500 and 300 push
            // two defaults off the end, while a stored 0 changes nothing, since no entry is lower.
            list.insert(entry.name, entry.score, entry.cheesy, entry.won);
        }
    }
}

std::vector<uint8_t> serializeHighScores(const HighScoreTable& table) {
    ByteWriter writer;
    writer.writeBytes(kMagic, 4);
    writer.writeUInt32(table.count());
    for (const GameTypeKey& key : table) {
        writer.writeInt32(key.players);
        writer.writeInt32(key.mode);
        writer.writeInt32(key.difficulty);
        writer.writeInt32(static_cast<int32_t>(HighScoreList::kEntries));
        const HighScoreList* list = table.findList(key);
        const HighScoreList empty;
        for (const HighScoreEntry& entry : list ? *list : empty) {
            writer.writeString(entry.name);
            writer.writeUInt32(entry.score);
            writer.writeByte(entry.cheesy ? 1 : 0);
            writer.writeByte(entry.won ? 1 : 0);
        }
    }
    return writer.bytes();
}

void loadHighScores(HighScoreTable& table) {
    loadHighScores(table, defaultUserFolder());
}

void loadHighScores(HighScoreTable& table, const String& folder) {
    const String path = userFilePath(folder, kFileName);
    const UserFileData data = readUserFile(path);
    if (!data.present) {
        return;
    }
    const HighScoreFile file = parseHighScores(data.bytes);
    // Done while the old file is still in place, since the next save writes to the same path.
    keepDamagedCopy(path, data, file.status);
    applyHighScores(file, table);
}

bool saveHighScores(const HighScoreTable& table) {
    return saveHighScores(table, defaultUserFolder());
}

bool saveHighScores(const HighScoreTable& table, const String& folder) {
    return writeUserFile(userFilePath(folder, kFileName), serializeHighScores(table));
}

/*
 * Holds the players' profiles and which one is current, tells listeners when that changes, and
 * stores it all in one file. Loading parses into plain records first and builds real profiles only
 * once the file is accepted. The current profile is a pointer in memory but an index in the file,
 * so the order of the list matters and the index can be resolved only after the profiles have been
 * added.
 */
#include "records/ProfileList.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "records/NameLength.h"

#include <algorithm>

namespace {

const char kMagic[] = "BPR0";
const char kFileName[] = "Profiles.dat";

struct DefaultProfile {
    const char* name;
    int avatar;
};

const DefaultProfile kDefaults[] = {
    {"Rudy", 3},  {"Mott", 6},     {"Kelmora", 7}, {"Tobo", 5},
    {"Poppy", 1}, {"Hortense", 2}, {"Bristle", 4}, {"Noggin", 8},
};

} // namespace

ProfileList* ProfileList::instance() {
    static ProfileList list;
    return &list;
}

void ProfileList::setCurrent(Profile* profile) {
    // Set before anyone is told, so a listener that asks the list already gets the new profile.
    m_current = profile;
    // A listener may remove itself while told.
    const std::vector<RefPtr<ProfileListener>> listeners = m_listeners;
    for (const RefPtr<ProfileListener>& listener : listeners) {
        listener->profileChanged(profile);
    }
}

void ProfileList::setCurrentIndex(int32_t index) {
    // Any index outside the list means no current profile. This pairs with the -1 that
    // getCurrentIndex gives, so having none survives a save and a load.
    setCurrent(index >= 0 && index < size() ? at(index) : nullptr);
}

int32_t ProfileList::getCurrentIndex() const {
    for (int32_t i = 0; i < size(); ++i) {
        if (at(i) == m_current) {
            return i;
        }
    }
    return -1;
}

void ProfileList::add(Profile* profile) {
    m_profiles.emplace_back(profile);
}

void ProfileList::addListener(const RefPtr<ProfileListener>& listener) {
    m_listeners.push_back(listener);
}

void ProfileList::removeListener(const RefPtr<ProfileListener>& listener) {
    // Compares the objects held, not the references, and drops every entry for that listener if it
    // was added more than once.
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [&](const RefPtr<ProfileListener>& held) {
                                         return held.get() == listener.get();
                                     }),
                      m_listeners.end());
}

// Adds to the list without choosing a current profile.
void createDefaultProfiles(ProfileList& list) {
    for (const DefaultProfile& profile : kDefaults) {
        list.add(new Profile(String(profile.name), profile.avatar, 0, 0));
    }
}

ProfileFile parseProfiles(const std::vector<uint8_t>& bytes) {
    ProfileFile file;
    ByteReader reader(bytes.data(), bytes.size());
    if (!reader.expectMagic(kMagic, 4)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    file.status.outcome = UserFileOutcome::Damaged;
    if (!reader.readInt32(file.count)) {
        file.status.offset = reader.offset();
        return file;
    }
    // Lets applyProfiles tell a file that really says zero profiles from one that broke off before
    // the count.
    file.countRead = true;
    for (int32_t i = 0; i < file.count; ++i) {
        ProfileFileRecord record;
        if (!reader.readString(record.name, kMaxNameLength) || !reader.readInt32(record.avatar) ||
            !reader.readInt32(record.played) || !reader.readInt32(record.won)) {
            file.status.offset = reader.offset();
            return file;
        }
        // Stored before its score tables are read, so damage in a table costs that table and what
        // follows, not the player's name and counters.
        file.profiles.push_back(record);
        ProfileFileRecord& kept = file.profiles.back();
        int32_t tableCount = 0;
        if (!reader.readInt32(tableCount)) {
            file.status.offset = reader.offset();
            return file;
        }
        for (int32_t t = 0; t < tableCount; ++t) {
            ProfileFileRecord::Table table;
            // A table is eight numbers, three for the key and five scores. The first failed read
            // stops the others, and a partly read table is never stored.
            bool whole = reader.readInt32(table.key.players) && reader.readInt32(table.key.mode) &&
                         reader.readInt32(table.key.difficulty);
            for (int s = 0; whole && s < Profile::kScoresPerTable; ++s) {
                whole = reader.readInt32(table.scores[s]);
            }
            if (!whole) {
                file.status.offset = reader.offset();
                return file;
            }
            kept.tables.push_back(table);
        }
    }
    if (!reader.readInt32(file.currentIndex)) {
        // Back to no profile; currentRead stays false, so applyProfiles leaves the list's current
        // profile alone.
        file.currentIndex = -1;
        file.status.offset = reader.offset();
        return file;
    }
    file.currentRead = true;
    file.status = {UserFileOutcome::Complete, reader.offset()};
    return file;
}

bool applyProfiles(const ProfileFile& file, ProfileList& list) {
    if (file.status.outcome != UserFileOutcome::Complete &&
        file.status.outcome != UserFileOutcome::Damaged) {
        return false;
    }
    // Refuses a file that promises profiles but yields none, with the list still untouched. A
    // count of 3 with two readable profiles is accepted with those two, and a count of 0 is
    // accepted as an empty list.
    if (!file.countRead || (file.count >= 1 && file.profiles.empty())) {
        return false;
    }
    for (const ProfileFileRecord& record : file.profiles) {
        Profile* profile = new Profile(record.name, record.avatar, record.played, record.won);
        for (const ProfileFileRecord::Table& table : record.tables) {
            std::vector<int32_t>& scores = profile->getScoreTable(table.key);
            // Scores are taken as stored, without sorting. If a key appears twice in one profile,
            // the later table replaces the earlier one.
            scores.assign(table.scores, table.scores + Profile::kScoresPerTable);
        }
        list.add(profile);
    }
    if (file.currentRead) {
        // Must follow the loop, as the index is checked against the list's size. It counts from
        // the start of the list, so it matches the file only if the list was empty before.
        list.setCurrentIndex(file.currentIndex);
    }
    return true;
}

std::vector<uint8_t> serializeProfiles(const ProfileList& list) {
    ByteWriter writer;
    writer.writeBytes(kMagic, 4);
    writer.writeInt32(list.size());
    for (int32_t i = 0; i < list.size(); ++i) {
        const Profile& profile = *list.at(i);
        writer.writeString(profile.getName());
        // Written as the signed value; the constructor keeps the low byte, so -56 comes back as
        // -56.
        writer.writeInt32(profile.getAvatar());
        writer.writeInt32(profile.getGamesPlayed());
        writer.writeInt32(profile.getGamesWon());
        writer.writeInt32(profile.count());
        // Walks the same key order that count() measures, so the number written above matches the
        // tables that follow.
        for (const GameTypeKey& key : profile) {
            writer.writeInt32(key.players);
            writer.writeInt32(key.mode);
            writer.writeInt32(key.difficulty);
            const std::vector<int32_t>* scores = profile.findScoreTable(key);
            for (int s = 0; s < Profile::kScoresPerTable; ++s) {
                writer.writeInt32(scores ? (*scores)[static_cast<size_t>(s)] : 0);
            }
        }
    }
    writer.writeInt32(list.getCurrentIndex());
    return writer.bytes();
}

bool loadProfiles(ProfileList& list) {
    return loadProfiles(list, defaultUserFolder());
}

bool loadProfiles(ProfileList& list, const String& folder) {
    const String path = userFilePath(folder, kFileName);
    const UserFileData data = readUserFile(path);
    if (!data.present) {
        return false;
    }
    const ProfileFile file = parseProfiles(data.bytes);
    keepDamagedCopy(path, data, file.status);
    // False means that nothing was added, whether the file was absent or refused, so the caller
    // can still fill the list another way.
    return applyProfiles(file, list);
}

bool saveProfiles(const ProfileList& list) {
    return saveProfiles(list, defaultUserFolder());
}

bool saveProfiles(const ProfileList& list, const String& folder) {
    return writeUserFile(userFilePath(folder, kFileName), serializeProfiles(list));
}

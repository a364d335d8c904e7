#pragma once
// All player profiles in list order, the current one (whose statistics the
// game updates; null when none is chosen) and the listeners told when the
// current profile changes. The list owns its profiles. One global list lives
// for the whole run (instance); tests make their own.

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "records/GameTypeKey.h"
#include "records/Profile.h"
#include "records/UserFile.h"

#include <cstdint>
#include <memory>
#include <vector>

class ProfileListener : public virtual RefCounter {
public:
    // profile may be null (no profile current).
    virtual void profileChanged(Profile* profile) = 0;
};

class ProfileList {
public:
    ProfileList() = default;
    ProfileList(const ProfileList&) = delete;
    ProfileList& operator=(const ProfileList&) = delete;

    static ProfileList* instance();

    Profile* getCurrent() const { return m_current; }
    // Sets the current profile (not checked against the list) and tells
    // every listener in order.
    void setCurrent(Profile* profile);
    // The profile at index when 0 <= index < size, else none; listeners told.
    void setCurrentIndex(int32_t index);
    // Position of the current profile, -1 when none.
    int32_t getCurrentIndex() const;

    Profile* at(int32_t index) const { return m_profiles[static_cast<size_t>(index)].get(); }
    int32_t size() const { return static_cast<int32_t>(m_profiles.size()); }
    // Appends; the list takes ownership.
    void add(Profile* profile);

    void addListener(const RefPtr<ProfileListener>& listener);
    // Removes every occurrence.
    void removeListener(const RefPtr<ProfileListener>& listener);

private:
    Profile* m_current = nullptr;
    std::vector<std::unique_ptr<Profile>> m_profiles;
    std::vector<RefPtr<ProfileListener>> m_listeners;
};

// Appends Rudy, Mott, Kelmora, Tobo, Poppy, Hortense, Bristle and Noggin.
void createDefaultProfiles(ProfileList& list);

// One profile as read from the file, with its score tables in file order.
struct ProfileFileRecord {
    String name;
    int32_t avatar = 0;
    int32_t played = 0;
    int32_t won = 0;
    struct Table {
        GameTypeKey key;
        int32_t scores[Profile::kScoresPerTable] = {0, 0, 0, 0, 0};
    };
    std::vector<Table> tables;
};

struct ProfileFile {
    UserFileStatus status;
    bool countRead = false; // N was read
    int32_t count = 0;      // N as stored
    std::vector<ProfileFileRecord> profiles;
    bool currentRead = false;
    int32_t currentIndex = -1;
};

// "Profiles.dat": "BPR0", i32 N, N × profile, i32 current index.
ProfileFile parseProfiles(const std::vector<uint8_t>& bytes);
// Appends the profiles and applies the current index (when it was read);
// false when the defaults should be made instead (nothing usable).
bool applyProfiles(const ProfileFile& file, ProfileList& list);
std::vector<uint8_t> serializeProfiles(const ProfileList& list);

// Reads into the list; false when the file is missing, foreign, or held no
// usable profile (the caller then makes the defaults).
bool loadProfiles(ProfileList& list);
bool loadProfiles(ProfileList& list, const String& folder);
bool saveProfiles(const ProfileList& list);
bool saveProfiles(const ProfileList& list, const String& folder);

/*
 * Checks HashMap's growth, lookup, hashing, erasing and copying. Indexing inserts a default value
 * for an absent key, while contains and find leave the map alone. The table grows during insertion
 * and keeps its bucket count through erase and clear, and references to values outlast growth.
 */
#include "core/HashMap.h"
#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HashMapTest, GrowsAtTheStatedMoments) {
    // Growth happens inside the insertion that lifts size / buckets above
    // 0.75: the 96th, 192nd, 384th and 768th entries.
    struct Moment {
        int entries;
        uint32_t buckets;
    };
    // Each pair straddles a threshold: 95 / 127 is about 0.748 and 96 / 127 about 0.756. Growth
    // takes n buckets to 2n + 1, as in 127 to 255.
    const Moment moments[] = {{0, 127},   {95, 127},   {96, 255},   {191, 255}, {192, 511},
                              {383, 511}, {384, 1023}, {767, 1023}, {768, 2047}};
    HashMap<int, int> map;
    int inserted = 0;
    for (const Moment& m : moments) {
        while (inserted < m.entries) {
            map[inserted] = inserted;
            ++inserted;
        }
        EXPECT_EQ(map.bucketCount(), m.buckets) << m.entries << " entries";
        EXPECT_EQ(map.size(), static_cast<uint32_t>(m.entries));
    }
    // Contains is asserted first because indexing would insert a lost key and hide the loss; the
    // final size confirms nothing was added.
    for (int k = 0; k < inserted; ++k) {
        ASSERT_TRUE(map.contains(k));
        ASSERT_EQ(map[k], k);
    }
    EXPECT_EQ(map.size(), static_cast<uint32_t>(inserted));
}

TEST(HashMapTest, ReferencesStayValidAcrossGrowth) {
    HashMap<int, int> map;
    int& first = map[7];
    first = 70;
    String key("held");
    HashMap<String, String> names;
    String& held = names[key];
    held = "before";
    // Adds 900 entries to the one held in each map. The total of 901 passes the thresholds at 96,
    // 192, 384 and 768, so the references must survive four growths.
    for (int k = 100; k < 1000; ++k) {
        map[k] = k;
        names[String(std::to_string(k).c_str())] = "x";
    }
    ASSERT_EQ(map.bucketCount(), 2047u);
    ASSERT_EQ(names.bucketCount(), 2047u);
    EXPECT_EQ(first, 70);
    first = 71;
    EXPECT_EQ(map[7], 71);
    EXPECT_EQ(held, String("before"));
    held = "after";
    EXPECT_EQ(names[key], String("after"));
}

TEST(HashMapTest, LookupInsertsButContainsAndFindDoNot) {
    HashMap<int, int> map;
    for (int k = 0; k < 95; ++k) {
        EXPECT_EQ(map[k * 1000], 0);
    }
    EXPECT_EQ(map.size(), 95u);
    for (int k = 0; k < 95; ++k) {
        EXPECT_FALSE(map.contains(-k - 1));
        EXPECT_EQ(map.find(-k - 1), nullptr);
    }
    EXPECT_EQ(map.size(), 95u);
    // 5000 is already present from k = 5, so this overwrites its 0.
    map[5000] = 9;
    ASSERT_NE(map.find(5000), nullptr);
    EXPECT_EQ(*map.find(5000), 9);
}

TEST(HashMapTest, IntegerKeysHashAsTheirUnsignedBits) {
    const HashMap<int, int> map;
    // -1 becomes 4294967295, and 4294967295 % 127 = 15; a signed remainder would be negative.
    EXPECT_EQ(map.bucketOf(-1), 15u);
    EXPECT_EQ(map.bucketOf(1000), 111u);
    EXPECT_EQ(map.bucketOf(127), 0u);
}

TEST(HashMapTest, StringKeysFromDifferentBlocksFindTheSameEntry) {
    HashMap<String, int> map;
    map[String("Images/a.png")] = 3;
    // Concatenation builds the same text separately, so hash and equality must go by the
    // characters, not by where they are stored.
    const String other = String("Images/") + "a.png";
    EXPECT_TRUE(map.contains(other));
    EXPECT_EQ(map[other], 3);
    EXPECT_EQ(map.size(), 1u);
}

// A key type of its own supplies hash() and operator==. Equal keys must give equal hashes, or a
// lookup would search the wrong bucket.
struct PairKey {
    int a;
    int b;
    uint32_t hash() const { return static_cast<uint32_t>(a << 8 | b); }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

TEST(HashMapTest, RecordKeysUseTheirOwnHash) {
    HashMap<PairKey, int> map;
    map[PairKey{1, 2}] = 12;
    map[PairKey{2, 1}] = 21;
    EXPECT_EQ(map.bucketOf(PairKey{1, 2}), 258u % 127u);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(map[(PairKey{1, 2})], 12);
    EXPECT_EQ(map[(PairKey{2, 1})], 21);
    EXPECT_FALSE(map.contains(PairKey{1, 1}));
}

// Counts its own destruction through a pointer it does not own, so the counter must outlive the
// object. The test declares the counter before the map for that reason.
class Tracked : public RefCounter {
public:
    explicit Tracked(int* deaths) : m_deaths(deaths) {}
    ~Tracked() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST(HashMapTest, EraseAndClearReleaseValuesAndNeverShrink) {
    int deaths = 0;
    HashMap<int, RefPtr<Tracked>> map;
    for (int k = 0; k < 200; ++k) {
        // Adopt takes over the new object's first reference. An additional one would keep the
        // object alive after erase, and deaths would stay 0.
        map[k] = RefPtr<Tracked>::adopt(new Tracked(&deaths));
    }
    ASSERT_EQ(map.bucketCount(), 511u);

    map.erase(12345);
    EXPECT_EQ(map.size(), 200u);
    EXPECT_EQ(deaths, 0);

    map.erase(3);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(map.contains(3));
    // Key 3 is already gone, so this removes 99 more entries: 100 deaths and 100 entries left.
    for (int k = 0; k < 100; ++k) {
        map.erase(k);
    }
    EXPECT_EQ(map.size(), 100u);
    EXPECT_EQ(deaths, 100);
    EXPECT_EQ(map.bucketCount(), 511u);

    map.clear();
    EXPECT_EQ(deaths, 200);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.bucketCount(), 511u);
    // After clearing, a lookup inserts again with a fresh default.
    EXPECT_FALSE(map[150]);
    // The entry counts although its value is a null RefPtr.
    EXPECT_EQ(map.size(), 1u);
}

TEST(HashMapTest, CopyIsIndependent) {
    HashMap<String, int> map;
    for (int k = 0; k < 100; ++k) {
        map[String(std::to_string(k).c_str())] = k;
    }
    HashMap<String, int> copy(map);
    EXPECT_EQ(copy.bucketCount(), map.bucketCount());
    EXPECT_EQ(copy.size(), 100u);
    // The write must stay in the copy; assigning the copy back then replaces the original's 5 with
    // 500.
    copy[String("5")] = 500;
    EXPECT_EQ(map[String("5")], 5);
    map = copy;
    EXPECT_EQ(map[String("5")], 500);
    EXPECT_EQ(map.size(), 100u);
}

} // namespace

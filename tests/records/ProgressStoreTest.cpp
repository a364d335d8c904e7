/*
 * Tests a store that keeps three numbers per pair of game type key and further index, together
 * with the key's hash and the saved bytes. Asking for a record creates it with zeros and hands out
 * a pointer the caller writes through, so the tests fill the store that way before they serialize,
 * save, load or merge it.
 */
#include "records/ProgressStore.h"

#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

using namespace records_test;

TEST(ProgressStoreTest, ContainsCreatesNothingGetCreatesZeros) {
    ProgressStore store;
    const GameTypeKey key(0, 3, 2);
    EXPECT_FALSE(store.contains(key, 0));
    // The second call would find a record if the first one had created it.
    EXPECT_FALSE(store.contains(key, 0));
    EXPECT_EQ(store.count(), 0u);
    int32_t* values = store.get(key, 0);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], 0);
    EXPECT_TRUE(store.contains(key, 0));
    EXPECT_FALSE(store.contains(key, 1));
    values[1] = 42;
    // The record stays where it is while the map grows around it.
    for (int32_t extra = 1; extra < 500; ++extra) {
        store.get(key, extra);
    }
    // Callers keep this pointer, so 499 further records must neither move the first one nor lose
    // the 42 written through it.
    EXPECT_EQ(store.get(key, 0), values);
    EXPECT_EQ(values[1], 42);
}

TEST(ProgressStoreTest, KeyHashes) {
    const ProgressKey key(GameTypeKey(0, 3, 2), 0);
    // Starting from 5381, each step multiplies by 33 and adds a byte. The eight bytes are 02 03 00
    // 00, the game type hash 0x302 with its low byte first, and then four zeros for the index.
    EXPECT_EQ(key.hash(), 992324106u);
    EXPECT_EQ(key.hash() % 127u, 81u);
    // Bytes are added sign-extended: eight 0xFF bytes each count as -1.
    uint32_t expected = 5381;
    for (int i = 0; i < 8; ++i) {
        expected = expected * 33u + 0xFFFFFFFFu;
    }
    EXPECT_EQ(ProgressKey(GameTypeKey(-1, -1, -1), -1).hash(), expected);
}

TEST(ProgressStoreTest, GoldenBytes) {
    ProgressStore store;
    EXPECT_EQ(serializeProgress(store), hex("42 50 47 30 00 00 00 00"));
    int32_t* values = store.get(GameTypeKey(0, 3, 2), 7);
    values[0] = 4;
    values[1] = 1000;
    values[2] = -1;
    // Each record is 28 bytes: four numbers of key and three values, all little-endian, so 1000 is
    // E8 03 00 00.
    EXPECT_EQ(serializeProgress(store), hex("42 50 47 30 01 00 00 00"
                                            "00 00 00 00 03 00 00 00 02 00 00 00 07 00 00 00"
                                            "04 00 00 00 E8 03 00 00 FF FF FF FF"));
}

TEST(ProgressStoreTest, RoundTripAndRepeatedKeys) {
    ScratchFolder temp;
    ProgressStore store;
    store.get(GameTypeKey(0, 3, 2), 1)[0] = 5;
    // Index 0 is added after index 1, so a store that sorted its keys on loading would give
    // different bytes below.
    store.get(GameTypeKey(0, 3, 2), 0)[0] = 6;
    store.get(GameTypeKey(1, 2, 0), 0)[2] = 7;
    ASSERT_TRUE(saveProgress(store, temp.folder()));
    const std::vector<uint8_t> first = readBytes(temp.file("Progress.dat"));
    ASSERT_EQ(first.size(), 8u + 3u * 28u);

    ProgressStore loaded;
    loadProgress(loaded, temp.folder());
    EXPECT_EQ(serializeProgress(loaded), first);

    // The same key twice: one record, the later values, at the first place.
    std::vector<uint8_t> twice = hex("42 50 47 30 03 00 00 00"
                                     "00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00"
                                     "01 00 00 00 01 00 00 00 01 00 00 00"
                                     "00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00"
                                     "02 00 00 00 02 00 00 00 02 00 00 00"
                                     "00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00"
                                     "03 00 00 00 03 00 00 00 03 00 00 00");
    ProgressStore merged;
    applyProgress(parseProgress(twice), merged);
    // Three records with two distinct keys leave two. The repeated key keeps its place ahead of
    // the other, while its values go from 1 to 3.
    ASSERT_EQ(merged.count(), 2u);
    EXPECT_EQ(*merged.begin(), ProgressKey(GameTypeKey(0, 1, 0), 0));
    EXPECT_EQ(merged.get(GameTypeKey(0, 1, 0), 0)[0], 3);
}

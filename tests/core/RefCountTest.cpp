/*
 * Follows reference counts from the first owner to the last release, for plain counted objects,
 * for objects counted across threads and for String blocks. The helper classes report their own
 * destruction through a pointer to a counter that outlives them, so a test can see both a leak
 * (too few deaths) and a double release (too many). A new object starts with a count of one, which
 * belongs to whoever called new: it is either released by hand or handed to RefPtr::adopt. The
 * threaded tests read their results only after joining.
 */
#include "core/RefCounter.h"
#include "core/RefCounterTS.h"
#include "core/RefPtr.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// m_next lets one counted object own another, which is what the assignment test needs. The
// implicit copy constructor copies both m_next and m_deaths, so a copy reports to the same
// counter.
class Counted : public RefCounter {
public:
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }
    RefPtr<Counted> m_next;

private:
    int* m_deaths;
};

// Two interfaces that one object may combine, each reaching the one count
// through the virtual base.
class Drawable : public virtual RefCounter {
public:
    virtual int draw() = 0;
};

class Clickable : public virtual RefCounter {
public:
    virtual int click() = 0;
};

// Both bases inherit RefCounter virtually, so a Button holds one count. Without that there would
// be two counts, and addRef on a Button would be ambiguous.
class Button : public Drawable, public Clickable {
public:
    explicit Button(int* deaths) : m_deaths(deaths) {}
    ~Button() override { ++*m_deaths; }
    int draw() override { return 1; }
    int click() override { return 2; }

private:
    int* m_deaths;
};

TEST(RefCountTest, ObjectWithTwoInterfacesDiesOnceWhenReleasedThroughBoth) {
    int deaths = 0;
    Button* button = new Button(&deaths);
    Drawable* drawable = button;
    Clickable* clickable = button;
    // The count goes from 1 to 2 through one interface and down again through the other. The
    // object must survive the first release and die in the second.
    clickable->addRef();
    EXPECT_EQ(button->getRefCount(), 2);

    drawable->release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(clickable->click(), 2);
    clickable->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefCountTest, ListsOfEitherInterfaceShareTheCount) {
    int deaths = 0;
    {
        RefPtr<Button> created = RefPtr<Button>::adopt(new Button(&deaths));
        // The RefPtr constructor from a raw pointer adds a reference, unlike adopt, so the count
        // is 1 + 1 + 1 = 3. Clearing created and draws leaves the one in clicks.
        std::vector<RefPtr<Drawable>> draws{RefPtr<Drawable>(created.get())};
        std::vector<RefPtr<Clickable>> clicks{RefPtr<Clickable>(created.get())};
        EXPECT_EQ(created->getRefCount(), 3);
        created = nullptr;
        draws.clear();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(clicks.front()->click(), 2);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefCountTest, RefPtrCountsOnCopyAndAdoptsWithoutAdding) {
    int deaths = 0;
    Counted* raw = new Counted(&deaths);
    {
        // Adopting takes over the reference that new gave; constructing from raw here would make
        // the count 2 and leak the object.
        RefPtr<Counted> a = RefPtr<Counted>::adopt(raw);
        EXPECT_EQ(raw->getRefCount(), 1);
        RefPtr<Counted> b(a);
        EXPECT_EQ(raw->getRefCount(), 2);
        RefPtr<Counted> c(raw);
        EXPECT_EQ(raw->getRefCount(), 3);
        // Assigning what is already held changes nothing.
        c = raw;
        c = b;
        EXPECT_EQ(raw->getRefCount(), 3);
        c = nullptr;
        EXPECT_EQ(raw->getRefCount(), 2);
        EXPECT_FALSE(c);
        // The move hands over b's reference without touching the count. At the end of the block
        // only a and moved still hold one, so the object dies there.
        RefPtr<Counted> moved(std::move(b));
        EXPECT_EQ(raw->getRefCount(), 2);
        EXPECT_TRUE(moved == a);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefCountTest, AssigningAnObjectOwnedByTheOldOneKeepsItAlive) {
    // The new object gains its reference before the old one is released;
    // otherwise releasing the old object would free the new one first.
    int deaths = 0;
    RefPtr<Counted> holder = RefPtr<Counted>::adopt(new Counted(&deaths));
    holder->m_next = RefPtr<Counted>::adopt(new Counted(&deaths));
    // The second object goes from 1 to 2, then the first one dies and its m_next gives a reference
    // back, leaving 1. The right-hand side is a member of the object being destroyed, so it must
    // not be read after the release.
    holder = holder->m_next;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(holder->getRefCount(), 1);
    holder = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(RefCountTest, CopyingACountedObjectStartsAFreshCount) {
    int deaths = 0;
    Counted* a = new Counted(&deaths);
    a->addRef();
    // The source stands at 2, so a copied count would show as 2 here and b would outlive its
    // single release.
    Counted* b = new Counted(*a);
    EXPECT_EQ(b->getRefCount(), 1);
    b->release();
    a->release();
    a->release();
    EXPECT_EQ(deaths, 2);
}

class Listener : public RefCounterTS {
public:
    Listener(std::atomic<int>* deaths, std::thread::id* diedOn)
        : m_deaths(deaths), m_diedOn(diedOn) {}
    // The thread id is a plain write. The test reads it only after joining the thread that wrote
    // it, and the join orders the two.
    ~Listener() override {
        *m_diedOn = std::this_thread::get_id();
        m_deaths->fetch_add(1);
    }

private:
    std::atomic<int>* m_deaths;
    std::thread::id* m_diedOn;
};

TEST(RefCountTest, LockedCountDiesOnTheThreadThatReleasesLast) {
    std::atomic<int> deaths{0};
    std::thread::id diedOn;
    Listener* listener = new Listener(&deaths, &diedOn);
    listener->addRef();
    EXPECT_EQ(listener->getRefCount(), 2);
    listener->release();
    std::thread::id worker;
    std::thread loader([&] {
        worker = std::this_thread::get_id();
        // The main thread has already dropped its reference, so this takes the count from 1 to 0
        // and the destructor runs on this thread.
        listener->release();
    });
    loader.join();
    EXPECT_EQ(deaths.load(), 1);
    EXPECT_EQ(diedOn, worker);
}

// The loader thread copies paths and drops asset references while the main
// thread does the same; run under the thread sanitizer this proves the
// counts race-free, and the final counts prove no increment was lost.
TEST(RefCountTest, TwoThreadCopyAndReleaseStorm) {
    // A plain int is enough here: the test keeps its own reference to asset until both threads are
    // joined, so the destructor runs on the main thread.
    int deaths = 0;
    std::atomic<int> listenerDeaths{0};
    std::thread::id diedOn;
    const String path("Themes/default/Images/bloops.png");
    RefPtr<Counted> asset = RefPtr<Counted>::adopt(new Counted(&deaths));
    RefPtr<Listener> handler = RefPtr<Listener>::adopt(new Listener(&listenerDeaths, &diedOn));
    const int kRounds = 100000;

    // The vectors are local to each thread; only the counted objects behind them are shared.
    // 100000 is a multiple of 8, so the vectors are empty again after the last round.
    auto storm = [&] {
        std::vector<String> strings;
        std::vector<RefPtr<Counted>> assets;
        std::vector<RefPtr<Listener>> handlers;
        for (int i = 0; i < kRounds; ++i) {
            strings.push_back(path);
            assets.push_back(asset);
            handlers.push_back(handler);
            if (strings.size() == 8) {
                // The copies share one block with path, so both threads may ask that block for its
                // hash at the same time.
                EXPECT_EQ(strings.back().hash(), path.hash());
                strings.clear();
                assets.clear();
                handlers.clear();
            }
        }
    };
    std::thread a(storm);
    std::thread b(storm);
    a.join();
    b.join();

    EXPECT_EQ(path.shareCount(), 1u);
    EXPECT_EQ(asset->getRefCount(), 1);
    EXPECT_EQ(handler->getRefCount(), 1);
    EXPECT_EQ(deaths, 0);
    asset = nullptr;
    handler = nullptr;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(listenerDeaths.load(), 1);
}

TEST(RefCountTest, LastReleaseOfAStringOnEitherThreadFreesItOnce) {
    // Each round hands one fresh block to two threads that drop their
    // copies at the same time; a lost decrement leaks (LeakSanitizer), a
    // doubled one frees twice (AddressSanitizer).
    for (int round = 0; round < 500; ++round) {
        // The temporary is gone at the end of this statement, so a and b are the only two owners
        // when the threads start.
        String* a = new String(String("loader") + "-path");
        String* b = new String(*a);
        std::atomic<bool> go{false};
        std::thread t([&] {
            // Spinning holds the second thread at the gate, so that both deletes run as close
            // together as possible.
            while (!go.load()) {
            }
            delete b;
        });
        go.store(true);
        delete a;
        t.join();
    }
}

} // namespace

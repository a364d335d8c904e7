// File panels on the application side (one at a time, the dimming overlay,
// the completion), the game's own chooser and the model under it.

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/FileSelectHandler.h"
#include "shell/FileChooser.h"
#include "tests/support/AppHarness.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/TraceCapture.h"
#include "ui/BWControl.h"
#include "ui/BWPanel.h"

namespace {

// Drives file dialogs at three levels: the application's panel rules with a fake platform whose
// completion the tests call by hand, the folder and name logic of FileChooser, and the chooser
// drawn in the window and worked by scripted events. Handlers append their outcome to a Log owned
// by the test, so one comparison checks both what was called and in which order. The helpers only
// queue events, and nothing reacts until `iterate()` drains the queue, so checks follow an
// iterate. The last used folder is kept outside any one chooser, and a test that needs a known
// start folder has to set it before the panel opens.
class RecordingFileHandler : public FileSelectHandler {
public:
    explicit RecordingFileHandler(Log& log) : m_log(log) {}
    // Runs after the line is logged, so anything it causes appears later in the log. It may stay
    // empty, hence the check before the call.
    std::function<void()> onSelected;
    void fileSelected(String path) override {
        m_log.push_back(std::string("selected ") + path.c_str());
        if (onSelected) {
            onSelected();
        }
    }
    void cancelled() override { m_log.push_back("cancelled"); }

private:
    // A reference, so the test's log has to outlive each holder of this handler, the application
    // included.
    Log& m_log;
};

// A scratch folder tree, removed with its contents at the end.
class TempTree {
public:
    // `m_root` is computed from `m_scratch`, which works because `m_scratch` is declared first and
    // so constructed first. The trailing slash lets names be appended directly.
    TempTree() : m_scratch("chooser"), m_root(m_scratch.path() + "/") {}
    // A locked folder is opened again, so that it goes with the rest.
    ~TempTree() { chmod((m_root + "locked").c_str(), 0700); }
    // Creates an empty file. A nested name such as "locked/x.png" needs its folder made first. A
    // failed open is not reported here; it shows up as a missing entry in the expectations.
    void file(const std::string& name) {
        const int fd = open((m_root + name).c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd >= 0) {
            close(fd);
        }
    }
    void folder(const std::string& name) { mkdir((m_root + name).c_str(), 0700); }
    const std::string& root() const { return m_root; }

private:
    ScratchFolder m_scratch;
    std::string m_root;
};

// Keeps the chooser's own order and marks folders with a trailing slash, so one comparison checks
// order, filtering and kind together.
std::vector<std::string> names(const FileChooser& chooser) {
    std::vector<std::string> result;
    for (const FileChooser::Entry& entry : chooser.getEntries()) {
        result.push_back(std::string(entry.name.c_str()) + (entry.folder ? "/" : ""));
    }
    return result;
}

// Queues key-downs without releases, which is enough for text. Return and Escape go through
// `pressKey`, because the chooser acts on their release.
void typeText(AppHarness& h, const std::string& text) {
    for (const char c : text) {
        h.events.push(ScriptedEventSource::keyDown(static_cast<unsigned char>(c), 0,
                                                   static_cast<uint16_t>(c)));
    }
}

// A page's "Import" button: a patch of the page that opens a chooser when a
// button comes up over it, as the preference pages' buttons do.
class Patch : public BWControl {
public:
    void draw(Application*, Graphics*) override {}
};

class OpenOnRelease : public BWEventHandler {
public:
    // The RefPtr member keeps the handler alive, so a caller may pass the pointer of a temporary
    // that dies at the end of its statement.
    OpenOnRelease(int& opened, FileSelectHandler* handler) : m_opened(opened), m_handler(handler) {}
    void onMouseUp(Application* app, int) override {
        // Counted before the dialog opens, so a stray click that reaches this control shows in the
        // count whatever the dialog then does.
        ++m_opened;
        app->showOpenDialog("Import", "*", m_handler.get());
    }

private:
    int& m_opened;
    RefPtr<FileSelectHandler> m_handler;
};

// The motion goes first because the button events carry no position: they act where the pointer
// was last put.
void click(AppHarness& h, int x, int y) {
    h.events.push(ScriptedEventSource::motion(x, y));
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
}

// Taking the trace also empties it, so each call returns the lines written since the one before.
// The 8 is the length of "chooser " with its space.
std::vector<std::string> chooserLines(TraceCapture& trace) {
    std::vector<std::string> lines;
    for (const std::string& line : trace.take()) {
        if (line.compare(0, 8, "chooser ") == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

void pressKey(AppHarness& h, int key) {
    h.events.push(ScriptedEventSource::keyDown(key));
    h.events.push(ScriptedEventSource::keyUp(key));
}

} // namespace

// The second dialog is a save dialog after an open one, so the rule is shown to cover both kinds
// together.
TEST(FilePanelsDeathTest, ASecondPanelWhileOneIsOpenIsFatalAndNamed) {
    // The threadsafe style runs the test program again for the child instead of carrying on from a
    // bare fork, which matters once a library has started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The harness is built inside the statement, so the application that dies exists in the child
    // process alone.
    EXPECT_DEATH(
        {
            AppHarness h;
            Log log;
            h.app->showOpenDialog("a", "*", make<RecordingFileHandler>(log).get());
            h.app->showSaveDialog("b", "bpz", make<RecordingFileHandler>(log).get());
        },
        "a file panel is already open");
}

TEST(FilePanels, CancelCallsOnlyCancelledAndTheNextPanelOpens) {
    AppHarness h;
    Log log;
    h.app->showOpenDialog("Open", "png|jpg", make<RecordingFileHandler>(log).get());
    // A pending completion shows that the request went to the platform. This is an ASSERT because
    // the next line calls through it.
    ASSERT_NE(nullptr, h.platform.pendingCompletion);
    // A path is passed along with `false` to show that the flag alone decides and the path is
    // dropped.
    h.platform.pendingCompletion(h.platform.pendingContext, false, "/ignored");
    EXPECT_EQ((Log{"cancelled"}), log);
    EXPECT_FALSE(h.app->isFileDialogOpen());
    h.app->showSaveDialog("Save", "bpz", make<RecordingFileHandler>(log).get());
    h.platform.pendingCompletion(h.platform.pendingContext, true, "/tmp/x.bpz");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Log{"cancelled", "selected /tmp/x.bpz"}), log);
}

// This holds only if the application marks the first panel closed before it calls the handler.
// Otherwise the nested `showOpenDialog` would meet the fatal check for a second open panel.
TEST(FilePanels, ACallbackMayOpenTheNextPanel) {
    AppHarness h;
    Log log;
    const RefPtr<RecordingFileHandler> first = make<RecordingFileHandler>(log);
    Application* app = h.app.get();
    // The second handler gets no `onSelected` of its own, so the chain stops after "/b".
    first->onSelected = [app, &log]() {
        app->showOpenDialog("Next", "*", make<RecordingFileHandler>(log).get());
    };
    h.app->showOpenDialog("First", "*", first.get());
    h.platform.pendingCompletion(h.platform.pendingContext, true, "/a");
    EXPECT_TRUE(h.app->isFileDialogOpen()) << "the second panel is open";
    h.platform.pendingCompletion(h.platform.pendingContext, true, "/b");
    EXPECT_EQ((Log{"selected /a", "selected /b"}), log);
}

TEST(FilePanels, TheOverlayComesAndGoesWithARedraw) {
    AppHarness h;
    Log log;
    // Gets the first frame out of the way, so the counts below belong to the panel alone.
    h.iterate();
    h.graphics->clearCalls();
    h.app->showOpenDialog("Open", "*", make<RecordingFileHandler>(log).get());
    h.iterate();
    EXPECT_EQ(1, h.graphics->count("present"));
    EXPECT_EQ(1, h.graphics->count("fillRect")) << "the dimmed picture";
    h.graphics->clearCalls();
    h.platform.pendingCompletion(h.platform.pendingContext, false, String());
    h.iterate();
    EXPECT_EQ(1, h.graphics->count("present"));
    // A frame was presented without the fill, so the closing itself asked for the redraw that
    // removes the dimming.
    EXPECT_EQ(0, h.graphics->count("fillRect"));
}

// The type is what follows the last dot, with something before it: "x.png.bak" is a "bak" file and
// ".png" has no type. Empty parts of a list such as "a||b" must not match "x.", whose own type is
// empty.
TEST(FileChooserModel, TypesFilterCaseInsensitivelyAndIgnoreEmptyParts) {
    const struct {
        const char* name;
        const char* types;
        bool matches;
    } cases[] = {
        {"a.png", "png", true},  {"a.PNG", "png", true},      {"a.png", "PNG", true},
        {"a.jpg", "png", false}, {"apng", "png", false},      {".png", "png", false},
        {"a.txt", "*", true},    {"noext", "*", true},        {"a.b", "a|b|", true},
        {"x.a", "a|b|", true},   {"x.c", "a|b|", false},      {"x.", "a||b", false},
        {"x.bpz", "bpz", true},  {"x.png.bak", "png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.types);
        EXPECT_EQ(c.matches, FileChooser::matchesTypes(c.name, c.types));
    }
}

// Folders are listed whatever the type filter says, since the player has to pass through them;
// "c.txt" is dropped by "png".
TEST(FileChooserModel, ListsFoldersFirstSortedWithoutDotFiles) {
    TempTree tree;
    tree.file("b.png");
    tree.file("A.PNG");
    tree.file("c.txt");
    tree.file(".hidden.png");
    tree.folder("zeta");
    tree.folder("alpha");
    tree.folder(".config");
    FileChooser chooser(FileChooser::kOpen, "png");
    ASSERT_TRUE(chooser.setFolder(tree.root().c_str()));
    EXPECT_EQ((std::vector<std::string>{"alpha/", "zeta/", "A.PNG", "b.png"}), names(chooser));
    FileChooser any(FileChooser::kOpen, "*");
    any.setFolder(tree.root().c_str());
    // Five are "alpha", "zeta", "A.PNG", "b.png" and "c.txt". The wildcard lets the text file in
    // but not the two dot names.
    EXPECT_EQ(5u, any.getEntries().size());
}

TEST(FileChooserModel, AnUnreadableFolderShowsEmptyAndStaysShown) {
    if (geteuid() == 0) {
        // The permission bits do not stop root; a missing folder fails alike.
        FileChooser chooser(FileChooser::kOpen, "*");
        // A failed listing still makes the folder current, with the closing slash added, so the
        // player sees where the chooser stands.
        EXPECT_FALSE(chooser.setFolder("/no/such/folder"));
        EXPECT_TRUE(chooser.getEntries().empty());
        EXPECT_EQ(String("/no/such/folder/"), chooser.getFolder());
        return;
    }
    TempTree tree;
    tree.folder("locked");
    // Has to come before the chmod, after which nothing could be created in the folder.
    tree.file("locked/x.png");
    chmod((tree.root() + "locked").c_str(), 0);
    FileChooser chooser(FileChooser::kOpen, "*");
    EXPECT_FALSE(chooser.setFolder((tree.root() + "locked").c_str()));
    EXPECT_TRUE(chooser.getEntries().empty());
    EXPECT_EQ(chooser.getFolder(), String((tree.root() + "locked/").c_str()));
}

TEST(FileChooserModel, NamesThatAreNotUtf8AreShownEscapedAndReturnedUnchanged) {
    TempTree tree;
    // In UTF-8 the byte E9 opens a three-byte sequence, and the dot after it is no continuation
    // byte, so the name is not valid text.
    const std::string raw = "caf\xE9.png"; // Latin-1 e-acute
    tree.file(raw);
    tree.file("ok\xC3\xA9.png");
    FileChooser chooser(FileChooser::kOpen, "png");
    chooser.setFolder(tree.root().c_str());
    ASSERT_EQ(2u, chooser.getEntries().size());
    // The raw name sorts first because "c" comes before "o".
    const FileChooser::Entry& odd = chooser.getEntries()[0];
    EXPECT_EQ(raw, odd.name.c_str());
    EXPECT_EQ(std::string("caf\\xE9.png"), FileChooser::displayName(odd.name).c_str());
    EXPECT_EQ(std::string("ok\xC3\xA9.png"),
              FileChooser::displayName(chooser.getEntries()[1].name).c_str());
    // An overlong encoding of "/" is no valid text either.
    EXPECT_EQ(std::string("\\xC0\\xAF"), FileChooser::displayName("\xC0\xAF").c_str());
    struct stat info;
    // The escaped form is for display alone. Passing it to `stat` would look for a file with a
    // literal backslash in its name.
    EXPECT_EQ(0, stat(chooser.resolve(odd.name).c_str(), &info)) << "the raw name opens";
}

// A different type is kept and the required one added, so "x.txt" becomes "x.txt.bpz", while
// "x.BPZ" already counts as typed and keeps its case. An empty name or one ending in a slash names
// no file and is refused.
TEST(FileChooserModel, SaveNamesGetTheRequiredType) {
    const struct {
        const char* typed;
        bool ok;
        const char* result;
    } cases[] = {
        {"x", true, "x.bpz"},         {"x.BPZ", true, "x.BPZ"}, {"x.bpz", true, "x.bpz"},
        {"x.txt", true, "x.txt.bpz"}, {"", false, ""},          {"dir/", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        String result;
        EXPECT_EQ(c.ok, FileChooser::saveName(c.typed, "bpz", result));
        if (c.ok) {
            EXPECT_EQ(std::string(c.result), result.c_str());
        }
    }
}

TEST(FileChooserPanel, TypedPathAndReturnChooseTheFileEscapeCancels) {
    TempTree tree;
    tree.file("level.bpz");
    AppHarness h;
    // Without platform panels the application shows its own chooser, which takes the queued
    // events.
    h.platform.filePanels = false;
    Log log;
    h.app->showOpenDialog("Open", "bpz", make<RecordingFileHandler>(log).get());
    // A full path works from whatever folder the chooser started in, so no start folder is set
    // here.
    typeText(h, tree.root() + "level.bpz");
    pressKey(h, SDLK_RETURN);
    h.iterate();
    EXPECT_EQ((Log{"selected " + tree.root() + "level.bpz"}), log);
    EXPECT_FALSE(h.app->isFileDialogOpen());

    // The next panel starts in the folder last used, and Escape cancels it.
    h.app->showOpenDialog("Open", "bpz", make<RecordingFileHandler>(log).get());
    // Choosing the file recorded its folder, and the record outlasts the panel that made it.
    EXPECT_EQ(String(tree.root().c_str()), FileChooser::startFolder());
    pressKey(h, SDLK_ESCAPE);
    h.iterate();
    EXPECT_EQ("cancelled", log.back());
    EXPECT_FALSE(h.app->isFileDialogOpen());
    h.iterate();
    EXPECT_EQ(0, h.graphics->count("fillRect")) << "the panel and its overlay are gone";
}

// The chooser acts on the release, not the press. If it closed on the press, the release would go
// to whatever listens next and could dismiss it at once.
TEST(FileChooserPanel, TheKeyThatEndsThePanelGoesNoFurther) {
    TempTree tree;
    tree.file("level.bpz");
    AppHarness h;
    h.platform.filePanels = false;
    for (const int key : {SDLK_RETURN, SDLK_ESCAPE}) {
        SCOPED_TRACE(key);
        Log log;
        // What the outcome opens (a message box, say) listens from then on.
        const RefPtr<LoggingInput> next = make<LoggingInput>(log, "next");
        const RefPtr<RecordingFileHandler> handler = make<RecordingFileHandler>(log);
        // Registered while the release is still being handled, which is the moment a leak would
        // show as an extra "next" line in the log.
        handler->onSelected = [&] { h.app->addInputHandler(next.get()); };
        h.app->showOpenDialog("Open", "bpz", handler.get());
        // A release whose press came before the panel does nothing.
        h.events.push(ScriptedEventSource::keyUp(key));
        h.iterate();
        EXPECT_TRUE(h.app->isFileDialogOpen());
        // Typed in the Escape round too, to show that cancelling ignores a valid name in the
        // field.
        typeText(h, tree.root() + "level.bpz");
        h.events.push(ScriptedEventSource::keyDown(key));
        h.iterate();
        EXPECT_TRUE(h.app->isFileDialogOpen()) << "nothing happens before the release";
        h.events.push(ScriptedEventSource::keyUp(key));
        h.iterate();
        EXPECT_FALSE(h.app->isFileDialogOpen());
        const std::string outcome =
            key == SDLK_RETURN ? "selected " + tree.root() + "level.bpz" : std::string("cancelled");
        EXPECT_EQ((Log{outcome}), log) << "the release reached nobody after the panel";
        // The log lives for one round, so a handler that writes to it must not stay registered. In
        // the Escape round it was never added, so removal has to accept an unknown handler.
        h.app->removeInputHandler(next.get());
    }
}

TEST(FileChooserPanel, SaveAppendsTheTypeAndAsksBeforeReplacing) {
    TempTree tree;
    tree.file("old.bpz");
    AppHarness h;
    h.platform.filePanels = false;
    Log log;
    h.app->showSaveDialog("Save", "bpz", make<RecordingFileHandler>(log).get());
    // The full path also makes this tree the remembered folder, which is why plain "old" is enough
    // for the second dialog.
    typeText(h, tree.root() + "new");
    pressKey(h, SDLK_RETURN);
    h.iterate();
    EXPECT_EQ((Log{"selected " + tree.root() + "new.bpz"}), log);

    h.app->showSaveDialog("Save", "bpz", make<RecordingFileHandler>(log).get());
    typeText(h, "old");
    pressKey(h, SDLK_RETURN);
    h.iterate();
    EXPECT_EQ(1u, log.size()) << "an existing file is not replaced without asking";
    EXPECT_TRUE(h.app->isFileDialogOpen());
    // The second Return is the player's answer to the question, and only then does the path reach
    // the handler.
    pressKey(h, SDLK_RETURN);
    h.iterate();
    EXPECT_EQ("selected " + tree.root() + "old.bpz", log.back());
}

TEST(FileChooserPanel, OneClickOneChooserHoweverItCloses) {
    // Where the panel draws its parts, in the 800 x 600 window.
    const int kOpenX = 623;
    const int kCancelX = 523;
    const int kButtonY = 496;
    const int kFirstRowY = 155;
    const int kImportX = 640;
    const int kImportY = 395;
    const struct {
        const char* name;
        bool chosen;
        bool doubleClick;
        int closeX;
        int closeY;
    } cases[] = {
        {"a row, then Open", true, false, kOpenX, kButtonY},
        {"Cancel", false, false, kCancelX, kButtonY},
        {"a double click on the row", true, true, 300, kFirstRowY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.file("picture.png");
        // Makes the chooser open on this tree, where "picture.png" is the sole entry and therefore
        // the first row.
        FileChooser::rememberFolder(tree.root().c_str());
        AppHarness h;
        h.platform.filePanels = false;
        TraceCapture trace;
        Log log;
        int opened = 0;
        const RefPtr<BWPanel> page = make<BWPanel>();
        page->setModal(true);
        const RefPtr<Patch> import = make<Patch>();
        import->setPosition(Vector3(619, 380, 0));
        import->setSize(60, 30);
        import->addEventHandler(
            make<OpenOnRelease>(opened, make<RecordingFileHandler>(log).get()).get());
        page->addControl(import.get());
        h.app->addInputHandler(page.get());

        click(h, kImportX, kImportY);
        h.iterate();
        ASSERT_TRUE(h.app->isFileDialogOpen());
        // One click on the row selects it and leaves the panel open; Open then confirms it.
        if (c.chosen && !c.doubleClick) {
            click(h, 300, kFirstRowY);
        }
        click(h, c.closeX, c.closeY);
        // The second press and release follow without a motion, so both clicks hit the same point
        // in the same drain.
        if (c.doubleClick) {
            h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
            h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
        }
        h.iterate();
        EXPECT_FALSE(h.app->isFileDialogOpen());
        // The closing clicks land at y 496 or 155, far from Import at 395 with its height of 30.
        // They could fire it only through the pointer position the page saw last.
        EXPECT_EQ(opened, 1) << "the closing click reached the page's button";
        const std::string outcome = c.chosen ? "chooser chosen" : "chooser cancelled";
        EXPECT_EQ(chooserLines(trace), (std::vector<std::string>{"chooser open", outcome}));
        EXPECT_EQ(log.size(), 1u);
        if (c.chosen && !log.empty()) {
            EXPECT_EQ(log[0], "selected " + tree.root() + "picture.png");
        }

        // A second click where the chooser stood lands on the page there,
        // not on the button the page last saw under the pointer.
        h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
        h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
        h.iterate();
        EXPECT_FALSE(h.app->isFileDialogOpen());
        EXPECT_EQ(opened, 1);

        // Import works again, once.
        click(h, kImportX, kImportY);
        h.iterate();
        EXPECT_EQ(opened, 2);
        EXPECT_EQ(chooserLines(trace), (std::vector<std::string>{"chooser open"}));
        // Closes the panel so that the round does not end with one open.
        pressKey(h, SDLK_ESCAPE);
        h.iterate();
        // The page's handler refers to `opened` and the log, which go before the harness does, so
        // the application must let go of the page first.
        h.app->removeInputHandler(page.get());
    }
}

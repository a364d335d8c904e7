// The about box: its line table and cycle, the scroll and fades as drawn,
// how it closes, and the music it plays and gives back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "assets/ThemeSlots.h"
#include "frontend/AboutDialog.h"
#include "frontend/AboutDialogHandler.h"
#include "frontend/AboutLines.h"
#include "frontend/ShowAboutDialogMenuHandler.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/AppHarness.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/UiHarness.h"

namespace {

// Tests the about box in two ways: the AboutLines and AboutFont tests check the line table, the
// cycle arithmetic and the text widths without opening a box, while the rest run a dialog inside
// an AboutWorld. There, show() starts the scroll, the fake clock moves it, and drawFrame() returns
// the draw calls that the test inspects. scrollFor ties the two together by turning the height
// wanted for a line into the time to advance. Since scroll time counts from show(), the clock may
// only be advanced after the box is up.
const char* const kAboutMusic = "BGM/Tobo's Glide.ogg";

// The cycle follows from the count: 370 units of area plus 17 lines of 30 units is 880 units,
// which at 40 units a second takes 22 seconds.
TEST(AboutLines, SeventeenLinesScrollInACycleOf22Seconds) {
    EXPECT_EQ(AboutDialog::countLines(aboutLines, kAboutLineTableSize), 17);
    EXPECT_EQ(AboutDialogHandler::cycleLength(17), 22000u);
    EXPECT_EQ(std::string(aboutLines[0].c_str()), "Version 1.4");
    const struct {
        int index;
        const char* heading;
    } headings[] = {
        {8, "Bloop created by:"}, {11, "Bloopland Developed by:"}, {14, "Game Adviser:"}};
    for (const auto& h : headings) {
        EXPECT_EQ(std::string(aboutLines[h.index].c_str()), h.heading);
    }
    // Indices 16 and 17 are the pair of empty lines that ends the table. The first of them still
    // counts, which is how the count comes to 17. The message adds 1 to name the line as counted
    // from one.
    for (int empty : {3, 7, 10, 13, 16, 17}) {
        EXPECT_TRUE(aboutLines[empty].empty()) << empty + 1;
    }
}

// The count includes the first empty line of the pair, so two empty lines alone give 1, and
// anything after the pair is ignored, as in the last case. A single empty line is only a gap and
// does not end the count. With no pair, the whole table counts, even when its last line is empty.
TEST(AboutLines, TheCountStopsAtTheFirstOfTwoEmptyLines) {
    const struct {
        std::vector<const char*> lines;
        int32_t count;
    } cases[] = {
        {{"a", "", "b", "", ""}, 4},
        {{"", ""}, 1},
        {{"a", "b", "c"}, 3},
        {{"a", "", "b", ""}, 4},
        {{"a", "", "", "b", "", ""}, 2},
    };
    for (const auto& c : cases) {
        std::vector<String> lines(c.lines.begin(), c.lines.end());
        EXPECT_EQ(AboutDialog::countLines(lines.data(), static_cast<int32_t>(lines.size())),
                  c.count);
    }
    // Each line is 30 units; the cycle takes the last one from the bottom of
    // the 370-unit area to 30 units above its top at 40 units a second.
    EXPECT_EQ(AboutDialogHandler::cycleLength(0), 9250u);
    // One line more adds 30 units, or 750 ms: 400 units at 40 a second.
    EXPECT_EQ(AboutDialogHandler::cycleLength(1), 10000u);
}

class AboutFont : public GraphicsTest {};

// The limit of 600 is the width of the scroll area, whose clip runs from x 100 to x 700. A wider
// line would be cut at the sides, so any text added to the table has to pass here.
TEST_F(AboutFont, EveryLineFitsTheScrollAreaAt16Points) {
    const RefPtr<Font> font = RefPtr<Font>::adopt(m_graphics->getFont("VeraBd.ttf", 16));
    for (const String& line : aboutLines) {
        EXPECT_LE(font->getWidth(line), 600) << line.c_str();
    }
    const RefPtr<Font> title = RefPtr<Font>::adopt(m_graphics->getFont("VeraBd.ttf", 24));
    EXPECT_LE(title->getWidth("About Bloopland"), 600);
}

struct AboutWorld {
    AboutWorld() {
        ui.theme()->setImage(kImageDialogBackdrop, 64, 64);
        // The sound player is in place before the dialog is built and shown, so the music calls
        // that follow are recorded.
        ui.setSoundPlayer(&sound);
        dialog = RefPtr<AboutDialog>::adopt(new AboutDialog(ui.app()));
    }
    // The dialog is released here, before any member is destroyed, so that it can still reach the
    // application and the sound player while it goes.
    ~AboutWorld() { dialog = nullptr; }
    // Shown at the current clock: the scroll time is then the clock's advance.
    void showAt(uint32_t scrollMs) {
        dialog->show();
        ui.advance(scrollMs);
    }
    // The white (front) calls that drew a line of text.
    std::vector<DrawCall> lineCalls(const std::string& text) {
        std::vector<DrawCall> result;
        for (const DrawCall& call : ui.drawFrame()) {
            // Each line is drawn twice with the same text. The shadow has red 0, so asking for red
            // 1 leaves the front copy alone.
            if (call.op == "text" && call.text == text && call.colour.r == 1) {
                result.push_back(call);
            }
        }
        return result;
    }

    UiApp ui;
    RecordingSoundPlayer sound;
    RefPtr<AboutDialog> dialog;
};

// Milliseconds into the cycle that put the top of line index i at y.
uint32_t scrollFor(int index, float y) {
    // Solves y = 370 + 30 * index - 40 * seconds for the time. Index 0 at y 100 gives 270 / 40 =
    // 6.75 seconds, or 6750 ms. One unit of height is 25 ms, so whole heights give whole
    // milliseconds.
    return static_cast<uint32_t>((370.0f + 30.0f * static_cast<float>(index) - y) / 40.0f *
                                 1000.0f);
}

TEST(AboutDraw, LinesFadeInAtTheTopAndOutAtTheBottom) {
    // The fake font is 14 units high.
    const float h = 14;
    const struct {
        float y;
        float alpha;
    } cases[] = {
        {-30, -1}, {0, 0}, {15, 0.5f}, {30, 1}, {340 - h, 1}, {341 - h, 29.0f / 30}, {370 - h, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        AboutWorld w;
        w.showAt(scrollFor(0, c.y));
        const std::vector<DrawCall> calls = w.lineCalls("Version 1.4");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NEAR(calls[0].colour.a, c.alpha, 1e-4f);
        // The area starts at y 130 on the screen, while the heights in the table are measured from
        // its top.
        EXPECT_NEAR(calls[0].y, 130 + c.y, 1e-3f);
        // Centred on the box, with its shadow 2 units down and right.
        EXPECT_NEAR(calls[0].x + calls[0].w / 2, 400, 1.0f);
        w.dialog->hide();
    }
    // Beyond 400 units down a line is not drawn at all; one further up is.
    AboutWorld w;
    // This is 725 ms into the cycle. Index 2 then stands at 401 and index 1 at 371, which is
    // already below the 370-unit area but within the 400 that still get a draw call.
    w.showAt(scrollFor(2, 401));
    EXPECT_TRUE(w.lineCalls(aboutLines[2].c_str()).empty());
    EXPECT_EQ(w.lineCalls(aboutLines[1].c_str()).size(), 1u);
    w.dialog->hide();
}

TEST(AboutDraw, TheFrameTitleAndShadowsAreDrawnInOrder) {
    AboutWorld w;
    w.showAt(scrollFor(0, 100));
    const std::vector<DrawCall> calls = w.ui.drawFrame();
    ASSERT_FALSE(calls.empty());
    // The backdrop has to be the first call, or it would cover the text.
    EXPECT_EQ(calls[0].op, "scaled");
    EXPECT_EQ(calls[0].x, 70);
    EXPECT_EQ(calls[0].y, 50);
    EXPECT_EQ(calls[0].w, 700);
    EXPECT_EQ(calls[0].h, 500);
    std::vector<std::string> texts;
    for (const DrawCall& call : calls) {
        if (call.op == "text") {
            texts.push_back(call.text);
        }
    }
    ASSERT_GE(texts.size(), 2u);
    // The title's text comes twice at the end, shadow first and then the yellow copy over it.
    // Coming last, they lie on top of the scrolling lines.
    EXPECT_EQ(texts[texts.size() - 1], "About Bloopland");
    EXPECT_EQ(texts[texts.size() - 2], "About Bloopland");
    const DrawCall& shadow = calls[calls.size() - 2];
    const DrawCall& title = calls.back();
    EXPECT_EQ(shadow.colour, Color(0, 0, 0, 1));
    EXPECT_EQ(title.colour, Color(1, 1, 0, 1));
    EXPECT_EQ(shadow.x - title.x, 3);
    EXPECT_EQ(shadow.y - title.y, 3);
    EXPECT_EQ(title.y + title.h, 100);
    EXPECT_FALSE(title.clipped) << "the title lies outside the scroll area's clip";
    // Each line: its black shadow 2 units down and right, then itself, cut to
    // the scroll area.
    int lines = 0;
    // Starts at 1 because the backdrop is call 0 and because each line found is compared with the
    // call just before it. At y 100, indices 0 to 9 stand between 100 and 370; 3 and 7 of those
    // are empty, which leaves the 8 lines expected below.
    for (size_t i = 1; i < calls.size(); ++i) {
        if (calls[i].op != "text" || calls[i].text == "About Bloopland" || calls[i].colour.r != 1) {
            continue;
        }
        ++lines;
        const DrawCall& behind = calls[i - 1];
        EXPECT_EQ(behind.text, calls[i].text);
        EXPECT_EQ(behind.colour.r, 0);
        // Both copies must fade together, or a shadow would stay behind a line that has already
        // gone.
        EXPECT_EQ(behind.colour.a, calls[i].colour.a);
        EXPECT_EQ(behind.x - calls[i].x, 2);
        EXPECT_EQ(behind.y - calls[i].y, 2);
        ASSERT_TRUE(calls[i].clipped);
        EXPECT_EQ(calls[i].clip.x1, 100);
        EXPECT_EQ(calls[i].clip.y1, 130);
        EXPECT_EQ(calls[i].clip.x2, 700);
        EXPECT_EQ(calls[i].clip.y2, 500);
    }
    // y = 100 puts line 1 at 100 and the lines down to 10 (at 370) in the area.
    EXPECT_EQ(lines, 8);
    w.dialog->hide();
}

// With 17 lines the cycle is 22000 ms, so 21999 is its last millisecond and the next one wraps to
// 0.
TEST(AboutDraw, AfterOneCycleTheScrollStartsAgain) {
    AboutWorld w;
    w.showAt(21999);
    EXPECT_EQ(w.dialog->getHandler()->getScrollTime(), 21999u);
    w.ui.advance(1);
    EXPECT_EQ(w.dialog->getHandler()->getScrollTime(), 0u);
    w.dialog->hide();
    // A new show starts from the beginning.
    w.showAt(500);
    EXPECT_EQ(w.dialog->getHandler()->getScrollTime(), 500u);
    w.dialog->hide();
}

TEST(AboutInput, ReleasesCloseItAndNothingReachesTheScreenBehind) {
    const struct {
        const char* what;
        bool closes;
    } cases[] = {
        {"key down", false}, {"key up", true},  {"button down", false},
        {"button up", true}, {"motion", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AboutWorld w;
        Log log;
        const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
        // Put on the list before the box is shown, so it stands for the screen underneath. Its log
        // must stay empty even for the events that do not close the box.
        w.ui.app()->addInputHandler(behind.get());
        w.dialog->show();
        const std::string what = c.what;
        if (what == "key down") {
            w.ui.keyDown(SDLK_SPACE, ' ');
        } else if (what == "key up") {
            w.ui.keyUp(SDLK_SPACE, ' ');
        } else if (what == "button down") {
            w.ui.press(1);
        } else if (what == "button up") {
            w.ui.release(1);
        } else {
            w.ui.move(300, 300, 4, 4);
        }
        EXPECT_EQ(w.dialog->isShown(), !c.closes);
        // The message is built only when the check fails, so front() is never called on an empty
        // log.
        EXPECT_TRUE(log.empty()) << log.front();
        w.dialog->hide();
        // The handler and its log go out of scope before the world does, so the handler leaves the
        // list while both still exist.
        w.ui.app()->removeInputHandler(behind.get());
    }
}

// Choosing the command twice must add one entry to each list, and hiding twice must remove just
// that one.
TEST(AboutLists, ShowAndHideJoinAndLeaveTheThreeListsOnce) {
    AboutWorld w;
    SDLApplication* const app = w.ui.app();
    const int32_t draws = app->getDrawHandlerCount();
    const int32_t inputs = app->getInputHandlerCount();
    const int32_t updates = app->getUpdateHandlerCount();
    RefPtr<ShowAboutDialogMenuHandler> command =
        RefPtr<ShowAboutDialogMenuHandler>::adopt(new ShowAboutDialogMenuHandler(w.dialog.get()));
    command->selected(app);
    command->selected(app);
    EXPECT_EQ(app->getDrawHandlerCount(), draws + 1);
    EXPECT_EQ(app->getInputHandlerCount(), inputs + 1);
    EXPECT_EQ(app->getUpdateHandlerCount(), updates + 1);
    w.dialog->hide();
    w.dialog->hide();
    EXPECT_EQ(app->getDrawHandlerCount(), draws);
    EXPECT_EQ(app->getInputHandlerCount(), inputs);
    EXPECT_EQ(app->getUpdateHandlerCount(), updates);
    // Destroyed while shown, it takes itself off.
    w.dialog->show();
    command = nullptr;
    w.dialog = nullptr;
    EXPECT_EQ(app->getDrawHandlerCount(), draws);
    EXPECT_EQ(app->getUpdateHandlerCount(), updates);
}

TEST(AboutMusic, ItsOwnTuneWhileShownAndThePreviousTrackAfter) {
    const struct {
        const char* name;
        const char* track;
        bool loop;
        bool paused;
    } cases[] = {
        {"none playing", "", false, false},
        {"a looping track", "BGM/Menu.ogg", true, false},
        {"a track played once", "BGM/Level.ogg", false, false},
        {"a paused track", "BGM/Level.ogg", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AboutWorld w;
        if (*c.track != '\0') {
            w.sound.playMusic(c.track, c.loop);
            if (c.paused) {
                w.sound.pauseMusic();
            }
        }
        w.dialog->show();
        EXPECT_EQ(std::string(w.sound.getCurrentMusic().c_str()), kAboutMusic);
        EXPECT_TRUE(w.sound.isMusicLooping());
        EXPECT_FALSE(w.sound.isMusicPaused());
        // A second show must not take the box's own tune for the one to give back.
        w.dialog->show();
        // The release closes the box, and closing must bring back the track together with its loop
        // and pause state. With no track before, the current music is an empty name again.
        w.ui.release(1);
        EXPECT_FALSE(w.dialog->isShown());
        EXPECT_EQ(std::string(w.sound.getCurrentMusic().c_str()), c.track);
        EXPECT_EQ(w.sound.isMusicLooping(), c.loop);
        EXPECT_EQ(w.sound.isMusicPaused(), c.paused);
    }
}

TEST(AboutRedraws, ShowAsksForAWholeFrameThenOnlyTheScrollAreaIsAskedFor) {
    AboutWorld w;
    w.ui.resetRedraws();
    w.dialog->show();
    EXPECT_EQ(w.ui.redraws(), 1);
    EXPECT_TRUE(w.ui.regions().empty());
    w.ui.resetRedraws();
    for (int frame = 0; frame < 5; ++frame) {
        w.ui.advance(16);
    }
    ASSERT_EQ(w.ui.regions().size(), 5u);
    // A region request counts as a redraw too, so five frames with five regions leave no room for
    // a request for the whole frame.
    EXPECT_EQ(w.ui.redraws(), 5) << "nothing but the region requests";
    for (const Rect& r : w.ui.regions()) {
        EXPECT_EQ(r.x1, 100);
        EXPECT_EQ(r.y1, 130);
        EXPECT_EQ(r.x2, 700);
        EXPECT_EQ(r.y2, 500);
    }
    w.ui.resetRedraws();
    w.dialog->hide();
    EXPECT_EQ(w.ui.redraws(), 1);
    EXPECT_TRUE(w.ui.regions().empty());
    w.ui.advance(16);
    EXPECT_TRUE(w.ui.regions().empty()) << "a hidden box asks for nothing";
}

} // namespace

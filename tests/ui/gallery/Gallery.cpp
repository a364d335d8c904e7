// A window that shows one scene of the widget kit over a grey backdrop, drawn
// with the real package theme and font, so a person can judge the kit's look
// and try it by hand. With --out it plays an optional script, writes the frame
// to a PNG and checks a few pixels whose meaning is known.
//
//   ui_gallery --scene NAME [--script "move 300 300; down 1; up 1; type abc;
//              key Return; wheel down 3; wait 600"] [--out FILE.png] [--probe]
//              [--backdrop X Y]
//
// Without a display it exits 77, which the test runner counts as skipped.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/DrawHandler.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "frontend/BWPreferenceTab.h"
#include "frontend/BackgroundListBoxItem.h"
#include "graphics/GLGraphics.h"
#include "graphics/Graphics.h"
#include "shell/SDLApplication.h"
#include "tests/support/GalleryWindow.h"
#include "ui/BWButton.h"
#include "ui/BWCheckbox.h"
#include "ui/BWComboMenuOption.h"
#include "ui/BWDialog.h"
#include "ui/BWImageFrame.h"
#include "ui/BWLabel.h"
#include "ui/BWListBox.h"
#include "ui/BWPanel.h"
#include "ui/BWRadioBox.h"
#include "ui/BWScrollArrow.h"
#include "ui/BWScrollbar.h"
#include "ui/BWSlider.h"
#include "ui/BWSliderArrow.h"
#include "ui/BWSpinner.h"
#include "ui/BWTabGroup.h"
#include "ui/BWTextBox.h"
#include "ui/MessageDialog.h"
#include "ui/NineSliceFrame.h"
#include "ui/RadioBoxGroup.h"
#include "ui/StringListBoxItem.h"

namespace {

// Fills a Scene with the controls of one named build function, shows it in an SDL window over a
// flat backdrop and plays a script into it. Script steps travel through SDL's event queue and the
// application's own loop, as real input does. Afterwards the window is either left to the user or
// captured to a file, and the captured pixels can be compared with the probes. This colour is both
// what the backdrop is painted with and what a backdrop probe expects.
const Color kBackdropColour(0.5f, 0.5f, 0.5f, 1);

// What a scene leaves behind for its probes and its lifetime.
struct Scene {
    // Made by main before the build function runs. Scenes that use a dialog instead leave it empty
    // and never show it.
    RefPtr<BWPanel> panel;
    RefPtr<Font> font;
    // Holds the creating reference of the objects made through keep(), since the build functions
    // work with bare pointers and return before the window runs.
    std::vector<RefPtr<RefCounter>> keep;
    // The group is held here, not in buildTabs, because its tabs can still be clicked long after
    // that function has returned.
    std::unique_ptr<BWTabGroup> tabs;
    // Pixel probes: logical point, and the expected colour or "backdrop".
    struct Probe {
        int x, y;
        // When true, the colour below is ignored and the pixel is compared with kBackdropColour.
        bool backdrop;
        Color colour;
        std::string what;
    };
    std::vector<Probe> probes;
};

// Takes over the reference that a new object starts with and hands back a bare pointer, which
// stays good as long as the scene does. Pass each object once, fresh from new: a second adoption
// would give up a reference that nobody took.
template <class T> T* keep(Scene& scene, T* object) {
    scene.keep.push_back(RefPtr<RefCounter>::adopt(object));
    return object;
}

// Called at the end of most build functions, once the panel is filled. The panel has to be in both
// lists: one for drawing, one for input.
void showPanel(Application* app, Scene& scene, bool modal = false) {
    scene.panel->setModal(modal);
    app->addDrawHandler(scene.panel.get());
    app->addInputHandler(scene.panel.get());
}

// Makes a button but adds it to nothing, because callers differ: one puts it in the panel, another
// gives it to a dialog together with a role.
BWButton* button(Application* app, Scene& s, const char* text, float x, float y) {
    BWButton* b = keep(s, new BWButton(app->getTheme(), s.font.get()));
    b->setText(text);
    b->setPosition(Vector3(x, y, 0));
    return b;
}

void buildButtons(Application* app, Scene& s) {
    const char* names[3] = {"Normal", "Hover", "Pressed"};
    for (int i = 0; i < 3; ++i) {
        BWButton* b = button(app, s, names[i], 200.0f + 150 * i, 280);
        s.panel->addControl(b);
        // The states are set by calling the mouse handlers directly, with no real pointer. The
        // third button is entered and then pressed, the order in which a user would cause it.
        if (i >= 1) {
            b->mouseEnter(app);
        }
        if (i == 2) {
            b->mouseDown(app, 1);
        }
    }
    BWLabel* label = keep(s, new BWLabel(s.font.get(), kWhite, "Buttons in three states"));
    label->setPosition(Vector3(300, 220, 0));
    s.panel->addControl(label);
    showPanel(app, s);
}

void buildDialog(Application* app, Scene& s) {
    // The dialog is a draw and input handler in its own right, so this scene does not call
    // showPanel.
    BWDialog* dialog = keep(s, new BWDialog(app->getTheme(), app->getGraphics()));
    BWLabel* label = keep(s, new BWLabel(s.font.get(), Color(0, 0, 0, 1), "Your name:"));
    label->setPosition(Vector3(0, 0, 0));
    dialog->addControl(label);
    BWTextBox* box = keep(s, new BWTextBox(app->getTheme(), s.font.get()));
    box->setSize(240, 0);
    box->setPosition(Vector3(0, 24, 0));
    box->setText("Player One");
    dialog->addControl(box);
    BWCheckbox* check = keep(s, new BWCheckbox(s.font.get()));
    check->setSize(20, 20);
    check->setText("Remember me");
    check->setTextOffset(Vector3(10, 2, 0));
    check->setChecked(true);
    check->setPosition(Vector3(0, 80, 0));
    dialog->addControl(check);
    BWButton* ok = button(app, s, "Ok", 0, 115);
    dialog->addButton(ok, BWDialog::kRoleDefault);
    // Placed 10 units to the right of Ok, so Ok must already have its text and width.
    BWButton* cancel = button(app, s, "Cancel", ok->getWidth() + 10, 115);
    dialog->addButton(cancel, BWDialog::kRoleCancel);
    dialog->setTitle("A Framed Dialog");
    ok->mouseEnter(app);
    app->addDrawHandler(dialog);
    app->addInputHandler(dialog);
    // Focus comes last, after the dialog is in the handler lists, so that typed keys go to the
    // name box.
    box->focus(app);
}

void buildMessage(Application* app, Scene& s) {
    // showMessage gets the application and not the scene, so nothing is put into the scene's keep
    // list or panel.
    MessageDialog::showMessage(app, "Question", "Do you want to play another game?", 7, nullptr,
                               nullptr);
    (void)s;
}

void buildTabs(Application* app, Scene& s) {
    s.tabs.reset(new BWTabGroup());
    const char* names[5] = {"General", "Bloops", "Sound", "Background", "Puzzle"};
    Image* back = app->getTheme()->getImage(kImageShortTabBack);
    std::vector<BWPreferenceTab*> made;
    for (int i = 0; i < 5; ++i) {
        BWPreferenceTab* tab = keep(s, new BWPreferenceTab(names[i]));
        // The tab takes its size from its background image, and the spacing below uses the same
        // width plus a gap of 4. With an image 96 wide the tabs would stand at 100, 200, 300 and
        // so on.
        tab->setSize(static_cast<float>(back->getWidth()), static_cast<float>(back->getHeight()));
        tab->setFont(s.font.get());
        tab->setPanel(s.panel.get());
        s.tabs->addTab(tab, Vector3(100.0f + static_cast<float>(back->getWidth() + 4) * i, 150, 0));
        s.panel->addControl(tab);
        BWLabel* page = keep(s, new BWLabel(s.font.get(), kWhite,
                                            (std::string("The ") + names[i] + " page").c_str()));
        // The five pages share one place, so the scene relies on the tab group to show one at a
        // time.
        page->setPosition(Vector3(120, 220, 0));
        // Unlike the tab, the page is not added to the panel here. It goes in through the tab,
        // which was given the panel above.
        tab->addContent(page);
        made.push_back(tab);
    }
    // Selected after all the tabs are in the group, so the other four are told as well and keep
    // their pages hidden.
    s.tabs->select(made[1]);
    showPanel(app, s);
}

void buildChoices(Application* app, Scene& s) {
    RadioBoxGroup* group = keep(s, new RadioBoxGroup());
    for (int i = 0; i < 3; ++i) {
        BWRadioBox* radio = keep(s, new BWRadioBox(group));
        Image* image = app->getTheme()->getImage(kImageRadioChecked);
        radio->setSize(static_cast<float>(image->getWidth()),
                       static_cast<float>(image->getHeight()));
        radio->setPosition(Vector3(200, 200.0f + 40 * i, 0));
        group->addBox(radio);
        s.panel->addControl(radio);
    }
    // Selects the middle one of the three, once all of them are in the group.
    group->select(group->getBox(1));
    for (int i = 0; i < 2; ++i) {
        BWCheckbox* check = keep(s, new BWCheckbox(s.font.get()));
        check->setSize(20, 20);
        check->setText(i == 0 ? "Checked" : "Unchecked");
        check->setTextOffset(Vector3(10, 2, 0));
        check->setChecked(i == 0);
        check->setPosition(Vector3(400, 200.0f + 40 * i, 0));
        s.panel->addControl(check);
    }
    BWComboMenuOption* cycler = keep(s, new BWComboMenuOption(app->getTheme()));
    // Each option takes two images from neighbouring theme slots, the named one and the one after
    // it.
    cycler->addOption(0, app->getTheme()->getImage(kImageChildLabel),
                      app->getTheme()->getImage(kImageChildLabel + 1));
    cycler->addOption(1, app->getTheme()->getImage(kImageEasyLabel),
                      app->getTheme()->getImage(kImageEasyLabel + 1));
    cycler->setPosition(Vector3(400, 420, 0));
    s.panel->addControl(cycler);
    showPanel(app, s);
}

void buildTextBox(Application* app, Scene& s) {
    // The dialog scene already has a focused text box with text in it, so it serves here too.
    buildDialog(app, s);
}

void buildSpinners(Application* app, Scene& s) {
    for (int i = 0; i < 3; ++i) {
        // The values start at 5, 15 and 25, which shows one-digit and two-digit numbers in
        // spinners of the same range.
        BWSpinner* spinner =
            keep(s, new BWSpinner(app->getTheme(), app->getGraphics(), 5 + 10 * i, 0, 30));
        spinner->setPosition(Vector3(300, 200.0f + 60 * i, 0));
        s.panel->addControl(spinner);
    }
    showPanel(app, s);
}

void buildList(Application* app, Scene& s) {
    BWListBox* list = keep(s, new BWListBox(app, s.panel.get(), Vector3(176, 150, 0), 324, 300));
    list->setRowSpacing(Vector3(0, 24, 0));
    list->setColumns(1);
    s.panel->addControl(list);
    // Twenty rows of 24 need 480 units and the viewport has 300, so the list has something to
    // scroll and its last visible row is cut in half.
    for (int i = 0; i < 20; ++i) {
        StringListBoxItem* row =
            keep(s, new StringListBoxItem(list, ("Puzzle set " + std::to_string(i + 1)).c_str(),
                                          s.font.get(), kWhite, 324, 24));
        row->setSelectedColor(Color(0.2f, 0.3f, 0.8f, 1));
        row->setHoverColor(Color(0.4f, 0.4f, 0.4f, 1));
        list->addItem(row);
        // Row three is among those visible without scrolling, so the selection colour shows from
        // the start.
        if (i == 2) {
            list->selectItem(row);
        }
    }
    BWScrollbar* bar = keep(s, new BWScrollbar(app));
    bar->setTarget(list);
    bar->setArrowStep(0.0001f);
    // The list ends at 176 + 324 = 500. The bar stands 10 units to the right of that, with the
    // same top and height as the list.
    bar->setBounds(Vector3(510, 150, 0), 13, 300);
    s.panel->addControl(bar);
    // The arrows are controls of their own, and the panel has to be given each of them besides the
    // bar.
    s.panel->addControl(bar->getDownArrow());
    s.panel->addControl(bar->getUpArrow());
    // Shown as a page shows it: the panel first, then the list's wheel in front of it.
    showPanel(app, s);
    list->fireChange();
    // The viewport's bottom edge: 2 units below it lies the backdrop.
    s.probes.push_back({300, 452, true, Color(), "backdrop below the viewport"});
}

void buildSlider(Application* app, Scene& s) {
    // Both ends of the travel and its middle, one slider for each.
    const float values[3] = {0, 0.5f, 1};
    for (int i = 0; i < 3; ++i) {
        BWSlider* slider = keep(s, new BWSlider(app, Vector3(300, 200.0f + 60 * i, 0), 200, 13));
        slider->setValue(values[i]);
        s.panel->addControl(slider);
        s.panel->addControl(slider->getLeftArrow());
        s.panel->addControl(slider->getRightArrow());
    }
    showPanel(app, s);
}

void buildFrames(Application* app, Scene& s) {
    Theme* theme = app->getTheme();
    NineSliceFrame turned;
    // This frame gets a corner and a top piece but no left piece and no centre; the one after it
    // gets all four. They stand side by side for comparison.
    turned.set(theme->getImage(kImageDialogTopLeft), theme->getImage(kImageDialogTop), nullptr,
               nullptr);
    s.panel->addControl(keep(s, new BWImageFrame(turned, Rect(120, 150, 360, 400))));
    NineSliceFrame full;
    full.set(theme->getImage(kImageDialogTopLeft), theme->getImage(kImageDialogTop),
             theme->getImage(kImageDialogLeft), theme->getImage(kImageDialogCentre));
    s.panel->addControl(keep(s, new BWImageFrame(full, Rect(460, 150, 700, 400))));
    showPanel(app, s);
}

// Returns the same map on each call. main depends on that, since it compares an iterator from one
// call with end() from another.
const std::map<std::string, std::function<void(Application*, Scene&)>>& scenes() {
    static const std::map<std::string, std::function<void(Application*, Scene&)>> table = {
        {"buttons", buildButtons},   {"choices", buildChoices}, {"tabs", buildTabs},
        {"dialog", buildDialog},     {"message", buildMessage}, {"textbox", buildTextBox},
        {"spinners", buildSpinners}, {"list", buildList},       {"slider", buildSlider},
        {"frames", buildFrames},
    };
    return table;
}

void push(SDL_Event event) {
    // SDL copies the event into its queue, so passing the address of this local parameter is
    // enough.
    SDL_PushEvent(&event);
}

SDL_Event mouseButton(bool down, int button) {
    SDL_Event e;
    // Clearing the event leaves its position at 0,0. The place of the pointer comes from an
    // earlier "move" step, not from the button event.
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event keyEvent(bool down, SDLKey key, uint16_t unicode) {
    SDL_Event e;
    // The modifier field stays zero, so a script can send plain keys but no Ctrl or Shift
    // combinations.
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = unicode;
    return e;
}

// One script step through SDL's own queue, then a loop iteration to take it.
void runStep(SDLApplication& app, const std::string& step) {
    std::istringstream in(step);
    std::string word;
    in >> word;
    if (word == "move") {
        int x = 0, y = 0;
        in >> x >> y;
        // This moves the real pointer and lets SDL report the motion, where the other steps push
        // events they made themselves.
        SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
    } else if (word == "down" || word == "up") {
        // Stays 1 if the step names no button, because reading at the end of the stream leaves the
        // variable alone. "down" is thus the same as "down 1".
        int b = 1;
        in >> b;
        push(mouseButton(word == "down", b));
    } else if (word == "wheel") {
        std::string dir;
        int n = 1;
        in >> dir >> n;
        // A notch is a press and a release of a wheel button, so "wheel down 3" pushes six events.
        // A direction other than "up" counts as down.
        for (int i = 0; i < n; ++i) {
            const int b = dir == "up" ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
            push(mouseButton(true, b));
            push(mouseButton(false, b));
        }
    } else if (word == "type") {
        // Reading stops at white space, so a step types one word: "type abc def" types abc. A
        // space is sent with a "key" step instead.
        std::string text;
        in >> text;
        for (const char c : text) {
            push(keyEvent(true, static_cast<SDLKey>(c), static_cast<uint16_t>(c)));
            push(keyEvent(false, static_cast<SDLKey>(c), static_cast<uint16_t>(c)));
        }
    } else if (word == "key") {
        std::string name;
        in >> name;
        // Return and Escape are the names known here; any other name sends a space.
        const SDLKey key = name == "Return"   ? SDLK_RETURN
                           : name == "Escape" ? SDLK_ESCAPE
                                              : SDLK_SPACE;
        push(keyEvent(true, key, static_cast<uint16_t>(key)));
        push(keyEvent(false, key, static_cast<uint16_t>(key)));
    } else if (word == "wait") {
        int ms = 0;
        in >> ms;
        const uint32_t end = app.getTicks() + static_cast<uint32_t>(ms);
        // The loop keeps running during the wait, so timed behaviour such as key repeat goes on.
        // "wait 0" runs no iteration at all.
        while (app.getTicks() < end) {
            app.runIteration();
        }
        return;
    }
    // Two turns of the loop follow each step except "wait", which has run its own. A word that
    // matches none of the steps does nothing but these two turns.
    app.runIteration();
    app.runIteration();
}

std::vector<std::string> splitScript(const std::string& script) {
    std::vector<std::string> steps;
    std::string step;
    std::istringstream in(script);
    while (std::getline(in, step, ';')) {
        // Skips steps that are empty or just spaces, so a semicolon at the end does no harm.
        // Spaces in front of a step stay in it and are skipped when runStep reads the first word.
        if (step.find_first_not_of(' ') != std::string::npos) {
            steps.push_back(step);
        }
    }
    return steps;
}

bool near(uint8_t a, float b) {
    // Turns a colour part from 0..1 into a rounded byte and allows 3 either way. 0.5 becomes 128,
    // so 125 to 131 pass.
    const int expected = static_cast<int>(b * 255.0f + 0.5f);
    return std::abs(static_cast<int>(a) - expected) <= 3;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Scene::Probe> extraProbes;
    const gallery::Options options = gallery::parseOptions(argc, argv, "buttons", [&](int i) {
        // Answers 2 for the two coordinates behind the flag, and 0 for an argument that is not
        // taken here. The test on argc makes sure both coordinates exist before they are read.
        if (std::string(argv[i]) == "--backdrop" && i + 2 < argc) {
            // A point where, after the script, nothing but the backdrop shows.
            extraProbes.push_back(
                {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), true, Color(), "backdrop"});
            return 2;
        }
        return 0;
    });
    // Asked before the application is made, since that opens a window.
    if (gallery::noDisplay("ui_gallery")) {
        return gallery::kSkipped;
    }
    const std::string& sceneName = options.scene;
    const std::string& out = options.out;
    const auto found = scenes().find(sceneName);
    // An unknown scene ends the run with 2 before a window opens, which keeps it apart from the 1
    // used for a missing frame or a failed probe.
    if (found == scenes().end()) {
        std::fprintf(stderr, "ui_gallery: no scene %s\n", sceneName.c_str());
        return 2;
    }

    // The application sees the program name alone, so the gallery's own flags never reach it.
    char* appArgv[] = {argv[0], nullptr};
    SDLApplication app(1, appArgv, "Bloopland", 800, 600, false);
    gallery::loadKit(app);

    const RefPtr<gallery::Backdrop> backdrop =
        RefPtr<gallery::Backdrop>::adopt(new gallery::Backdrop(kBackdropColour));
    // Added before the scene's handlers, so that the backdrop is drawn first and the controls come
    // out on top of it.
    app.addDrawHandler(backdrop.get());
    // Declared after app and so destroyed before it: the scene lets go of its controls while the
    // application, theme and graphics still exist.
    Scene scene;
    scene.panel = RefPtr<BWPanel>::adopt(new BWPanel());
    // getFont hands over a reference of its own, which adopt takes without adding another.
    scene.font = RefPtr<Font>::adopt(app.getGraphics()->getFont("VeraBd.ttf", 12));
    found->second(&app, scene);
    scene.probes.insert(scene.probes.end(), extraProbes.begin(), extraProbes.end());
    app.requestRedraw();
    // Draws the scene once before the script, so the first step meets controls that are already on
    // screen.
    app.runIteration();
    for (const std::string& step : splitScript(options.script)) {
        runStep(app, step);
    }

    // Without an output file the script has still been played, and the window is then left to the
    // user in the state the script reached. Probes are not checked in that case.
    if (out.empty()) {
        app.run();
        return 0;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!gallery::captureFrame(app, out, rgba, w, h)) {
        std::fprintf(stderr, "ui_gallery: no frame written\n");
        return 1;
    }
    int failures = 0;
    // Without --probe the PNG is the whole result and the exit code is 0.
    if (options.probe) {
        for (const Scene::Probe& p : scene.probes) {
            // The logical point is used as a pixel position directly, which holds for a frame of
            // one pixel a unit, with four bytes a pixel. At 300,452 in a frame 800 wide the offset
            // is (452 * 800 + 300) * 4 = 1447600.
            const uint8_t* px = &rgba[(static_cast<size_t>(p.y) * static_cast<size_t>(w) +
                                       static_cast<size_t>(p.x)) *
                                      4];
            const Color want = p.backdrop ? kBackdropColour : p.colour;
            // Red, green and blue are compared; alpha is left out.
            if (!(near(px[0], want.r) && near(px[1], want.g) && near(px[2], want.b))) {
                std::fprintf(stderr, "probe %s at %d,%d: %d %d %d\n", p.what.c_str(), p.x, p.y,
                             px[0], px[1], px[2]);
                // Counts and goes on, so one run reports all the probes that differ.
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

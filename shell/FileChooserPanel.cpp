/*
 * Draws the file panel in the game window and turns keys and clicks into one answer for the
 * caller. After show the panel sits on the application's draw and input lists; input changes the
 * field, the selection or the folder, and confirm or cancel leads to finish, which takes the panel
 * off both lists and calls the completion. Saving over an existing file puts a question in
 * between, during which the same two buttons and keys answer that question instead. Clicks are
 * judged by the position the last mouse motion left, because button events bring none. Once m_done
 * is set, input is no longer taken.
 */
#include "shell/FileChooserPanel.h"

#include <SDL.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Application.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "shell/OverlayBox.h"
#include "ui/ProgramTrace.h"

namespace {

constexpr int kLeft = 120;
constexpr int kTop = 80;
constexpr int kRight = 680;
constexpr int kBottom = 520;
constexpr int kFieldTop = kTop + 34;
constexpr int kFieldHeight = 22;
constexpr int kListTop = kFieldTop + kFieldHeight + 10;
constexpr int kRowHeight = 18;
constexpr int kButtonTop = kBottom - 36;
constexpr int kButtonHeight = 24;
constexpr int kButtonWidth = 90;
constexpr int kListBottom = kButtonTop - 30;
// Whole rows only: the list runs from 146 to 454, and 308 / 18 gives 17 rows with 2 pixels left
// over.
constexpr int kVisibleRows = (kListBottom - kListTop) / kRowHeight;
constexpr uint32_t kDoubleClickMs = 400;
constexpr int kFontSize = 12;

const Color kPanelColour(0.93f, 0.93f, 0.93f, 1.0f);
const Color kEdgeColour(0.35f, 0.35f, 0.35f, 1.0f);
const Color kFieldColour(1.0f, 1.0f, 1.0f, 1.0f);
const Color kButtonColour(0.8f, 0.8f, 0.82f, 1.0f);
const Color kFolderText(0.1f, 0.2f, 0.5f, 1.0f);

using Box = OverlayBox;

Box buttonBox(int slot) {
    // Slots from the right: 0 the confirming button, 1 Cancel; Up at the left.
    if (slot < 0) {
        return Box{kLeft + 12, kButtonTop, kLeft + 12 + kButtonWidth, kButtonTop + kButtonHeight};
    }
    // Slot 0 ends at 680 - 12 = 668 and spans 578 to 668; slot 1 lies 100 further left, 478 to
    // 568. Drawing, hit tests and the trace all take their boxes from here, so they agree.
    const int right = kRight - 12 - slot * (kButtonWidth + 10);
    return Box{right - kButtonWidth, kButtonTop, right, kButtonTop + kButtonHeight};
}

bool fileExists(const String& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool folderExists(const String& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FileChooserPanel::FileChooserPanel(Application* app, FileChooser::Mode mode, const String& message,
                                   const String& types, FileDialogCompletion completion,
                                   void* context)
    : m_app(app), m_chooser(mode, types), m_message(message), m_completion(completion),
      m_context(context) {
    // The folder is read here, so the entries are ready before show traces them. An unreadable
    // start folder gives an empty list, and Up still works.
    m_chooser.setFolder(FileChooser::startFolder());
}

FileChooserPanel::~FileChooserPanel() = default;

void FileChooserPanel::show() {
    m_app->addDrawHandler(this);
    m_app->addInputHandler(this);
    m_app->requestRedraw();
    tracePlaces();
}

// Moves to another folder. The selection and the scroll are indices into the old entries, so both
// are reset; a selection kept across the change could point past the end of the new list.
void FileChooserPanel::enterFolder(const String& folder) {
    m_chooser.setFolder(folder);
    m_selection = -1;
    m_scroll = 0;
    // When opening, the field named a file of the old folder. When saving it is the name to give,
    // which the player may carry from folder to folder.
    if (m_chooser.getMode() == FileChooser::kOpen) {
        m_field = String();
    }
    m_app->requestRedraw();
    tracePlaces();
}

// Writes the centre of each row in view and of the buttons to the program trace, using the same
// geometry as draw, so that a script can find where to click.
void FileChooserPanel::tracePlaces() const {
    Graphics* const graphics = m_app->getGraphics();
    if (!ProgramTrace::enabled() || graphics == nullptr) {
        return;
    }
    const auto place = [graphics](const char* kind, const Box& box, const String& title) {
        ProgramTrace::writePlace(kind, graphics, static_cast<float>(box.left + box.right) / 2.0f,
                                 static_cast<float>(box.top + box.bottom) / 2.0f, title);
    };
    const std::vector<FileChooser::Entry>& entries = m_chooser.getEntries();
    for (int row = 0; row < kVisibleRows && m_scroll + row < static_cast<int>(entries.size());
         ++row) {
        const FileChooser::Entry& entry = entries[m_scroll + row];
        const int y = kListTop + row * kRowHeight;
        place("row", Box{kLeft + 12, y, kRight - 12, y + kRowHeight},
              FileChooser::displayName(entry.name) + (entry.folder ? "/" : ""));
    }
    place("button", buttonBox(-1), "Up");
    place("button", buttonBox(0), m_chooser.getMode() == FileChooser::kOpen ? "Open" : "Save");
    place("button", buttonBox(1), "Cancel");
}

// Selects an entry, clamping the index and scrolling just far enough to show it. With 17 rows in
// view from 0, selecting 17 scrolls to 1. From no selection (-1), both arrow keys land on entry 0.
void FileChooserPanel::select(int index) {
    const int count = static_cast<int>(m_chooser.getEntries().size());
    if (count == 0) {
        return;
    }
    m_selection = index < 0 ? 0 : (index >= count ? count - 1 : index);
    if (m_selection < m_scroll) {
        m_scroll = m_selection;
    } else if (m_selection >= m_scroll + kVisibleRows) {
        m_scroll = m_selection - kVisibleRows + 1;
    }
    const FileChooser::Entry& entry = m_chooser.getEntries()[m_selection];
    // A selected folder leaves the field alone, so a file name already there is kept.
    if (!entry.folder) {
        m_field = entry.name;
    }
    m_app->requestRedraw();
}

// Decides what Enter, the confirming button or a double-clicked file does. An open question is
// answered first; then a folder may be entered; only what remains is treated as a file name. A
// name in the field goes before a selected folder with another name.
void FileChooserPanel::confirm() {
    if (m_done) {
        return;
    }
    // Confirming while the question is open means Replace. The path was stored when the question
    // was put, so it does not depend on the field any more.
    if (m_askReplace) {
        finish(true, m_replacePath);
        return;
    }
    // With an empty field the selection decides: a folder is entered, a file does nothing.
    if (m_field.length() == 0 && m_selection >= 0) {
        const FileChooser::Entry& entry = m_chooser.getEntries()[m_selection];
        if (entry.folder) {
            enterFolder(m_chooser.getFolder() + entry.name);
        }
        return;
    }
    // The field and the selected folder have the same name, so the folder is meant. When saving,
    // the name stays in the field for use inside that folder.
    if (m_selection >= 0 && m_chooser.getEntries()[m_selection].folder &&
        m_chooser.getEntries()[m_selection].name == m_field) {
        enterFolder(m_chooser.getFolder() + m_field);
        return;
    }
    if (m_field.length() == 0) {
        return;
    }
    const String path = m_chooser.resolve(m_field);
    if (folderExists(path)) {
        // The typed text named the folder, not a file in it.
        m_field = String();
        enterFolder(path);
        return;
    }
    choose(path);
}

// Ends the panel with path if the mode allows it. A missing file to open, or a name that cannot be
// saved, leaves the panel up for another try.
void FileChooserPanel::choose(const String& path) {
    if (m_chooser.getMode() == FileChooser::kOpen) {
        if (!fileExists(path)) {
            return;
        }
        finish(true, path);
        return;
    }
    String named;
    if (!FileChooser::saveName(path, m_chooser.getTypes(), named)) {
        return;
    }
    // Tested after the extension is added: typing "game" for type "txt" has to ask about
    // "game.txt", the file that would be overwritten.
    if (fileExists(named)) {
        m_askReplace = true;
        m_replacePath = named;
        m_app->requestRedraw();
        return;
    }
    finish(true, named);
}

// While the question is open this only withdraws it and goes back to the list; a further cancel
// closes the panel.
void FileChooserPanel::cancel() {
    if (m_askReplace) {
        m_askReplace = false;
        m_app->requestRedraw();
        return;
    }
    finish(false, String());
}

// Closes the panel and reports the outcome. m_done is set before anything else happens, so the
// completion is called at most once.
void FileChooserPanel::finish(bool ok, const String& path) {
    if (m_done) {
        return;
    }
    m_done = true;
    // The next panel starts where this file was, even when it was typed as
    // a path into another folder.
    const std::string chosen = path.c_str();
    const size_t slash = chosen.rfind('/');
    // "/home/user/a.txt" remembers "/home/user/". A cancelled panel has no path and remembers the
    // folder it was showing.
    if (ok && slash != std::string::npos) {
        FileChooser::rememberFolder(String(chosen.substr(0, slash + 1).c_str()));
    } else {
        FileChooser::rememberFolder(m_chooser.getFolder());
    }
    // Held for the call: taking the panel off the lists drops their
    // references, and the completion may open the next panel.
    const RefPtr<FileChooserPanel> self(this);
    m_app->removeInputHandler(this);
    m_app->removeDrawHandler(this);
    m_app->requestRedraw();
    // Called last, when the panel is off both lists, so a panel opened from here does not share
    // them with this one. path may refer to a member, which self keeps alive during the call.
    m_completion(m_context, ok, path);
}

FileChooserPanel::Button FileChooserPanel::buttonAt(int x, int y) const {
    // While the question is open the two right-hand boxes mean Replace and Keep, and Up cannot be
    // hit.
    if (m_askReplace) {
        if (buttonBox(0).contains(x, y)) {
            return kReplace;
        }
        if (buttonBox(1).contains(x, y)) {
            return kKeep;
        }
        return kNone;
    }
    if (buttonBox(-1).contains(x, y)) {
        return kUp;
    }
    if (buttonBox(0).contains(x, y)) {
        return kOk;
    }
    if (buttonBox(1).contains(x, y)) {
        return kCancel;
    }
    return kNone;
}

// Returns an index into the entries, not a row on the screen: y 200 is row (200 - 146) / 18 = 3,
// which with a scroll of 5 is entry 8. Points outside the rows, or below the last entry, give -1.
int FileChooserPanel::rowAt(int x, int y) const {
    if (x < kLeft + 12 || x >= kRight - 12 || y < kListTop ||
        y >= kListTop + kVisibleRows * kRowHeight) {
        return -1;
    }
    const int row = m_scroll + (y - kListTop) / kRowHeight;
    return row < static_cast<int>(m_chooser.getEntries().size()) ? row : -1;
}

bool FileChooserPanel::keyDown(Application*, int key, char unicode, int) {
    if (m_done) {
        return false;
    }
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
        // Acted on at the release, which the panel then takes too: a box
        // the outcome opens (a failed save's message) must not see it and
        // close at once.
        m_pressedKey = key;
        return true;
    case SDLK_UP:
        select(m_selection - 1);
        return true;
    case SDLK_DOWN:
        select(m_selection + 1);
        return true;
    case SDLK_BACKSPACE:
        if (m_field.length() > 0) {
            m_field = String(m_field.c_str(), m_field.length() - 1);
            m_app->requestRedraw();
        }
        return true;
    default:
        break;
    }
    // Takes printable ASCII only, and nothing while the question is open, where the field is not
    // shown as the thing being answered.
    if (!m_askReplace && unicode >= 32 && unicode < 127) {
        const char typed[2] = {unicode, 0};
        m_field = m_field + typed;
        // Typing drops the selection, so Enter acts on the typed name and not on a row chosen
        // earlier.
        m_selection = -1;
        m_app->requestRedraw();
        ProgramTrace::write("chooser typed");
    }
    return true;
}

bool FileChooserPanel::keyUp(Application*, int key, char, int) {
    if (m_done) {
        return false;
    }
    // A release counts only if the panel saw the press. Letting go of the Enter that opened the
    // panel therefore does not confirm it.
    if (key == m_pressedKey) {
        // Cleared before acting, because cancel and confirm may end the panel's life.
        m_pressedKey = 0;
        if (key == SDLK_ESCAPE) {
            cancel();
        } else {
            confirm();
        }
    }
    // A script types the next key only after this one is up: SDL takes a release and a press of
    // one key within 2 ms for the keyboard's repeat and drops the press. Written after the key
    // has acted (the panel may be gone by now, so nothing of it is touched), so that a release
    // traced without its outcome tells the script that the press never arrived.
    ProgramTrace::write("chooser key up");
    return true;
}

bool FileChooserPanel::mouseDown(Application*, int buttonMask, int) {
    if (m_done) {
        return false;
    }
    if (buttonMask == 8 || buttonMask == 16) {
        const int count = static_cast<int>(m_chooser.getEntries().size());
        m_scroll += buttonMask == 8 ? -3 : 3;
        // The lower bound comes second because a short list makes the upper one negative: 5
        // entries give 5 - 17 = -12, which then becomes 0.
        if (m_scroll > count - kVisibleRows) {
            m_scroll = count - kVisibleRows;
        }
        if (m_scroll < 0) {
            m_scroll = 0;
        }
        m_app->requestRedraw();
        return true;
    }
    // Other buttons do nothing but are still taken, so they do not reach what lies behind the
    // panel.
    if (buttonMask != 1) {
        return true;
    }
    switch (buttonAt(m_x, m_y)) {
    case kUp:
        enterFolder(m_chooser.parentFolder());
        return true;
    case kOk:
    case kReplace:
        confirm();
        return true;
    case kCancel:
    case kKeep:
        cancel();
        return true;
    case kNone:
        break;
    }
    // The rows are still drawn under the question but must not react to clicks until it is
    // answered.
    if (m_askReplace) {
        return true;
    }
    const int row = rowAt(m_x, m_y);
    if (row < 0) {
        return true;
    }
    const uint32_t now = m_app->getTicks();
    // Both clicks must hit the same entry: after one at 1000 ms, a second at 1399 counts as a
    // double click and one at 1400 does not.
    const bool twice = row == m_lastClickRow && now - m_lastClickTicks < kDoubleClickMs;
    m_lastClickRow = row;
    m_lastClickTicks = now;
    select(row);
    if (twice) {
        // Forgotten so that a third quick click starts a new pair, and does not act on whatever
        // entry has that index in a newly entered folder.
        m_lastClickRow = -1;
        // A copy, since enterFolder replaces the list that a reference would point into.
        const FileChooser::Entry entry = m_chooser.getEntries()[row];
        if (entry.folder) {
            enterFolder(m_chooser.getFolder() + entry.name);
        } else {
            m_field = entry.name;
            confirm();
        }
    }
    return true;
}

bool FileChooserPanel::mouseUp(Application*, int, int) {
    // A release is taken while the panel is open, and passed on once it is finished.
    return !m_done;
}

bool FileChooserPanel::mouseMove(Application*, int x, int y, int, int) {
    // The stored position is what mouseDown uses to find the button or row.
    m_x = x;
    m_y = y;
    return !m_done;
}

// Paints from back to front: edge, panel, field, list, then the line of text and the buttons.
// Later shapes cover earlier ones, so the order matters.
bool FileChooserPanel::draw(Application*, Graphics* graphics) {
    if (!m_fontTried) {
        // Set whether or not the font loads, so the file is looked for once and not on each frame.
        m_fontTried = true;
        // A missing font file is fatal in the renderer; without it the
        // shapes still show.
        if (access(m_app->getResourcePath("VeraBd.ttf").c_str(), R_OK) == 0) {
            m_font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kFontSize));
        }
    }
    Font* const font = m_font.get();
    // Callers give plain window coordinates; the sign change that drawText needs is made only
    // here. Without a font the text is left out.
    const auto text = [graphics, font](const String& line, const Color& colour, int x, int y) {
        if (font != nullptr) {
            graphics->drawText(line, font, colour,
                               Vector3(static_cast<float>(-x), static_cast<float>(-y), 0));
        }
    };
    // Two pixels larger on each side than the panel painted over it, which leaves a thin border.
    fillBox(graphics, Box{kLeft - 2, kTop - 2, kRight + 2, kBottom + 2}, kEdgeColour);
    fillBox(graphics, Box{kLeft, kTop, kRight, kBottom}, kPanelColour);
    text(m_message, OverlayPalette::kText, kLeft + 12, kTop + 10);
    fillBox(graphics, Box{kLeft + 12, kFieldTop, kRight - 12, kFieldTop + kFieldHeight},
            kFieldColour);
    text(FileChooser::displayName(m_field.length() > 0 ? m_field : String()) + "_",
         OverlayPalette::kText, kLeft + 16, kFieldTop + 4);
    fillBox(graphics, Box{kLeft + 12, kListTop, kRight - 12, kListBottom}, kFieldColour);
    const std::vector<FileChooser::Entry>& entries = m_chooser.getEntries();
    for (int row = 0; row < kVisibleRows; ++row) {
        const int index = m_scroll + row;
        if (index >= static_cast<int>(entries.size())) {
            break;
        }
        const int y = kListTop + row * kRowHeight;
        const bool lit = index == m_selection;
        if (lit) {
            fillBox(graphics, Box{kLeft + 12, y, kRight - 12, y + kRowHeight},
                    OverlayPalette::kHighlight);
        }
        const FileChooser::Entry& entry = entries[index];
        const String shown = FileChooser::displayName(entry.name) + (entry.folder ? "/" : "");
        text(shown,
             lit ? OverlayPalette::kHighlightText
                 : (entry.folder ? kFolderText : OverlayPalette::kText),
             kLeft + 18, y + 2);
    }
    // The folder's path and the replace question share the same line below the list, so only one
    // of them is drawn.
    if (!m_askReplace) {
        text(FileChooser::displayName(m_chooser.getFolder()), OverlayPalette::kText, kLeft + 12,
             kListBottom + 7);
    }
    const auto button = [&](int slot, const char* label) {
        const Box box = buttonBox(slot);
        fillBox(graphics, box, kButtonColour);
        // The width centres the label: 40 pixels wide in slot 0, it starts at (578 + 668 - 40) / 2
        // = 603.
        const int width = font != nullptr ? font->getWidth(label) : 0;
        text(label, OverlayPalette::kText, (box.left + box.right - width) / 2, box.top + 5);
    };
    if (m_askReplace) {
        text(String("\"") + FileChooser::displayName(m_replacePath) +
                 "\" already exists. Replace it?",
             OverlayPalette::kText, kLeft + 12, kListBottom + 7);
        button(0, "Replace");
        button(1, "Cancel");
    } else {
        button(-1, "Up");
        button(0, m_chooser.getMode() == FileChooser::kOpen ? "Open" : "Save");
        button(1, "Cancel");
    }
    return false;
}

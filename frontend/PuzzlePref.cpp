/*
 * Lays out the list, its scrollbar and the "Browse" button on one tab, and fills the list by a
 * round trip: build hands each known set to the store, which files it and has this page's
 * addPuzzleSet make the row. "Browse" takes the same path later with the chosen file. The list,
 * the row font and the row width must therefore be in place before the first set is filed.
 * Selection lives in the list; getSelectedRow only reads it.
 */
#include "frontend/PuzzlePref.h"

#include "app/Application.h"
#include "app/FileSelectHandler.h"
#include "app/GameState.h"
#include "app/ScreenIds.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Rect.h"
#include "settings/Preferences.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWImageFrame.h"
#include "ui/BWLabel.h"
#include "ui/BWListBox.h"
#include "ui/BWPanel.h"
#include "ui/BWScrollArrow.h"
#include "ui/BWScrollbar.h"
#include "ui/BWTab.h"
#include "ui/NineSliceFrame.h"
#include "ui/StringListBoxItem.h"

namespace {

// The list's frame; the rows stand inside its inner line, this far clear of it.
const Rect kFrameRect(176, 180, 500, 490);
constexpr float kInsideFrame = 3.0f;

// The chosen file joins the dialog's list unselected and unread: Puzzle mode reads it when a
// game starts. An empty path (a name the panel could not give) is a cancel.
class PuzzleFileSelectHandler : public FileSelectHandler {
public:
    explicit PuzzleFileSelectHandler(Application* app) : m_app(app) {}
    void fileSelected(String path) override {
        Preferences* store = m_app->getPreferences();
        // The answer counts only if a dialog is open when it arrives, for without one there is no
        // page to take a row.
        if (path.empty() || store == nullptr || !store->isDialogOpen()) {
            return;
        }
        store->addPuzzleSet(path, false);
    }
    void cancelled() override {}

private:
    Application* m_app;
};

class OpenPuzzleSetHandler : public BWEventHandler {
public:
    explicit OpenPuzzleSetHandler(Application* app)
        : m_fileHandler(RefPtr<PuzzleFileSelectHandler>::adopt(new PuzzleFileSelectHandler(app))) {}
    void onMouseUp(Application* app, int) override {
        app->showOpenDialog("Puzzle Set", "bpz", m_fileHandler.get());
    }

private:
    // Held as long as the button's handler and reused at each press, so a file panel's answer
    // finds it alive while the page stands.
    RefPtr<PuzzleFileSelectHandler> m_fileHandler;
};

} // namespace

PuzzlePref::PuzzlePref() = default;

PuzzlePref::~PuzzlePref() {
    // Without a build there is no list to take the wheel from.
    if (m_list) {
        m_list->disableWheel();
    }
}

void PuzzlePref::build(Application* app, BWPanel* panel, BWTab* tab) {
    Theme* theme = app->getTheme();
    Preferences* store = app->getPreferences();
    Graphics* graphics = app->getGraphics();
    const Color white(1, 1, 1, 1);

    NineSliceFrame frame;
    frame.set(theme->getImage(kImageScoreBoxCorner), theme->getImage(kImageScoreBoxTopEdge),
              theme->getImage(kImageScoreBoxSideEdge), theme->getImage(kImageScoreBoxMiddle));
    const RefPtr<BWImageFrame> listFrame =
        RefPtr<BWImageFrame>::adopt(new BWImageFrame(frame, kFrameRect));
    tab->addContent(listFrame.get());
    // The frame draws a line inside its rectangle as well as one around it: a
    // list over the whole rectangle had its first row's letters on that line.
    const Rect inner = frame.getInnerRect(kFrameRect);
    // The clearance comes off both sides: an inner line running from 180 to 496 would give 316 - 6
    // = 310.
    m_rowWidth = inner.x2 - inner.x1 - 2.0f * kInsideFrame;

    m_rowFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 20));
    m_noteFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 14));

    const RefPtr<BWLabel> title =
        RefPtr<BWLabel>::adopt(new BWLabel(m_rowFont.get(), kYellow, "Puzzle Set"));
    title->setPosition(Vector3(290, 140, 1));
    tab->addContent(title.get());

    const RefPtr<BWListBox> list = RefPtr<BWListBox>::adopt(
        new BWListBox(app, panel, Vector3(inner.x1 + kInsideFrame, inner.y1 + kInsideFrame, 1),
                      m_rowWidth, inner.y2 - inner.y1 - 2.0f * kInsideFrame));
    list->setVisibleRows(8);
    list->setColumnSpacing(Vector3(0, 0, 0));
    list->setRowSpacing(Vector3(0, 24, 0));
    list->setColumns(1);
    // Stored before the sets are filed below, since addPuzzleSet makes no row without it.
    m_list = list;
    tab->addContent(list.get());

    // The note is for a dialog opened over a game; on other screens, or with no current state, it
    // is left out.
    GameState* current = store->getCurrentState();
    if (current != nullptr && current->getId() == ScreenIds::kGame) {
        const RefPtr<BWLabel> note = RefPtr<BWLabel>::adopt(
            new BWLabel(m_noteFont.get(), white, "*Changes here will go into effect next game.*"));
        note->setPosition(Vector3(176, 517, 0));
        tab->addContent(note.get());
    }

    const PuzzleSetInfo* currentSet = store->getCurrentPuzzleSet();
    // With sets A, B and C and B current, A gets its row, B gets the next and is selected while it
    // is still the last, then C follows unselected. A set that got no row (-1) must not select,
    // for the last row would be another set's.
    for (const RefPtr<PuzzleSetInfo>& set : store->getPuzzleSets()) {
        const bool filed = store->addPuzzleSet(set->getPath(), set->isBuiltIn()) >= 0;
        if (filed && currentSet != nullptr && set->getPath() == currentSet->getPath()) {
            // The row just filed is the list's last.
            m_list->selectItem(m_list->getItems().back().get());
        }
    }

    const RefPtr<BWScrollbar> bar = RefPtr<BWScrollbar>::adopt(new BWScrollbar(app));
    bar->setTarget(m_list.get());
    bar->setArrowStep(0.0001f);
    bar->setBounds(Vector3(525, 166, 0), 13, 340);
    tab->addContent(bar.get());
    // The bar's arrows are controls of their own and join the tab separately.
    tab->addContent(bar->getDownArrow());
    tab->addContent(bar->getUpArrow());

    const RefPtr<BWButton> browse = RefPtr<BWButton>::adopt(new BWButton(theme, m_noteFont.get()));
    browse->setPosition(Vector3(555, 360, 1));
    browse->setText("Browse");
    tab->addContent(browse.get());
    const RefPtr<BWEventHandler> open =
        RefPtr<BWEventHandler>::adopt(new OpenPuzzleSetHandler(app));
    browse->addEventHandler(open.get());

    panel->addControl(tab);
}

StringListBoxItem* PuzzlePref::addPuzzleSet(const String& name) {
    if (!m_list) {
        return nullptr;
    }
    // Letter height plus 10: an "H" 14 high would give 24, the same as the list's row spacing.
    const float height = static_cast<float>(m_rowFont->getHeight("H") + 10);
    const RefPtr<StringListBoxItem> row = RefPtr<StringListBoxItem>::adopt(
        new StringListBoxItem(m_list.get(), name, m_rowFont.get(), kWhite, m_rowWidth, height));
    row->setHoverColor(Color(1, 0, 0, 0.4f));
    row->setSelectedColor(Color(0, 1, 0, 0.4f));
    m_list->addItem(row.get());
    // A row from "Browse" arrives while the page is already on screen, unlike those filed during
    // build.
    m_list->layoutIfShown();
    return row.get();
}

BWListBoxItem* PuzzlePref::getSelectedRow() const {
    // Null before build as well as with nothing selected.
    return m_list ? m_list->getSelectedItem() : nullptr;
}

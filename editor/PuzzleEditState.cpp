/*
 * Runs the puzzle editor screen, from queuing its piece sheet to removing what it registered with
 * the application. prepare loads the sheet into the asset group, enter builds a fresh document
 * with the views, dialog, widgets, listener and menu around it, and leave undoes this through
 * takeDown. Handlers point to the document and to each other's widgets without holding them, so
 * the document is created first and destroyed last. A non-null m_document also marks a visit that
 * is set up, so a repeated takeDown does nothing.
 */
#include "editor/PuzzleEditState.h"

#include "app/Application.h"
#include "app/ScreenIds.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/BloopSet.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "editor/PuzzleEditAppMenu.h"
#include "editor/PuzzleEditHandlers.h"
#include "editor/PuzzleEditMouseHandler.h"
#include "editor/PuzzleEditView.h"
#include "editor/PuzzleSetDocument.h"
#include "editor/PuzzleSizeDialog.h"
#include "gameview/BoardView.h"
#include "gameview/DeadzoneLayer.h"
#include "gameview/EditCursorLayer.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/SolidBackgroundLayer.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "records/NameLength.h"
#include "ui/BWButton.h"
#include "ui/BWLabel.h"
#include "ui/BWPanel.h"
#include "ui/BWSpinner.h"
#include "ui/BWTextBox.h"

#include <memory>

namespace {

const char* const kPieceSheet = "Themes/default/Images/bloops_default.png";
constexpr int kSheetColumns = 8;
// Room kept at the right of the board for the palette and the controls.
constexpr int kReservedWidth = 150;
// The kinds given to the piece layer, 1 to 12. Kind 0 is not among them; the mouse handler reads
// it as no palette entry.
constexpr uint8_t kLowestKind = 1;
constexpr uint8_t kHighestKind = 12;
constexpr int kFontSize = 12;
constexpr float kReturnButtonCentre = 725.0f;
// The box starts at x = 650, so it ends at the 800-unit right edge and fills the reserved strip.
constexpr float kNameBoxWidth = 150.0f;
constexpr int kFirstDanger = 10;
constexpr int kMinDanger = 1;
constexpr int kMaxDanger = 50;

// Fixed slot numbers, so the cursor stays in slot 3 even when the pieces slot is left unset.
enum LayerSlot : uint32_t { kBackgroundSlot, kDeadzoneSlot, kPiecesSlot, kCursorSlot };

// Gives up the creation reference once the control has the handler, so pass a newly made handler
// and do not release it again.
void attach(BWControl* control, BWEventHandler* handler) {
    control->addEventHandler(handler);
    handler->release();
}

} // namespace

PuzzleEditState::PuzzleEditState(Application* app) : GameState(app, ScreenIds::kEditor) {
    // Without an asset manager m_group stays null; prepare then returns early and the editor runs
    // without a piece layer.
    if (AssetManager* assets = app->getAssetManager()) {
        m_group.reset(assets->newGroup());
    }
}

PuzzleEditState::~PuzzleEditState() {
    // A quit from inside the editor never leaves it.
    takeDown(getApplication());
    // takeDown leaves the panel and these widgets referenced, since the next buildPanel replaces
    // them. Here no visit follows, so they are dropped, ahead of the asset group.
    m_panel = nullptr;
    m_nameBox = nullptr;
    m_levelSpinner = nullptr;
    m_dangerSpinner = nullptr;
    m_group.reset();
}

void PuzzleEditState::prepare(Application* app, void*) {
    // Cleared before the early return, so a visit that cannot load has no pieces instead of an
    // earlier visit's set.
    m_pieces = nullptr;
    AssetManager* assets = app->getAssetManager();
    // The group is changed only while idle, not while it is in another state such as a load under
    // way.
    if (assets == nullptr || m_group == nullptr || m_group->getState() != AssetGroup::kIdle) {
        return;
    }
    // The group keeps its entries from visit to visit, and add would list
    // the sheet once more each time.
    m_group->remove(String(kPieceSheet));
    const RefPtr<SingleImageBloopSet> pieces = RefPtr<SingleImageBloopSet>::adopt(
        new SingleImageBloopSet(assets, String(kPieceSheet), kSheetColumns, true));
    pieces->load(m_group.get());
    // The member keeps the set after the local RefPtr goes, so that enter can give it to the piece
    // layer.
    m_pieces = pieces.get();
}

void PuzzleEditState::enter(Application* app) {
    // A visit that was never left (entered twice) starts over cleanly.
    takeDown(app);

    // Created before the rest because the view, mouse handler, dialog handler, widgets and menu
    // are all given its address.
    m_document = std::make_unique<PuzzleSetDocument>(app);
    m_view = RefPtr<PuzzleEditView>::adopt(new PuzzleEditView(app, m_document.get()));

    m_boardView = RefPtr<BoardView>::adopt(new BoardView(app->getGraphics(), kReservedWidth));
    m_boardView->setLayer(
        kBackgroundSlot,
        RefPtr<BoardViewLayer>::adopt(new SolidBackgroundLayer(Color(0.5f, 0.5f, 0.5f, 1.0f)))
            .get());
    m_boardView->setLayer(kDeadzoneSlot, RefPtr<BoardViewLayer>::adopt(new DeadzoneLayer()).get());
    if (m_pieces) {
        m_boardView->setLayer(kPiecesSlot,
                              RefPtr<BoardViewLayer>::adopt(
                                  new OnboardBloopLayer(m_pieces.get(), kLowestKind, kHighestKind))
                                  .get());
    }
    // Kept in a member as well as in the board view, because the mouse handler and the change
    // listener both move it.
    m_cursor = RefPtr<EditCursorLayer>::adopt(new EditCursorLayer());
    m_boardView->setLayer(kCursorSlot, m_cursor.get());

    m_mouseHandler = RefPtr<PuzzleEditMouseHandler>::adopt(new PuzzleEditMouseHandler(
        m_document.get(), m_view.get(), m_boardView.get(), m_cursor.get()));

    app->addDrawHandler(m_view.get());
    app->addDrawHandler(m_boardView.get());
    app->addInputHandler(m_mouseHandler.get());

    // Must exist before the menu, whose "Resize Puzzle..." item is given its pointer.
    m_sizeDialog = std::make_unique<PuzzleSizeDialog>(app);
    m_sizeDialog->setHandler(
        RefPtr<NewPuzzleHandler>::adopt(new NewPuzzleEditHandler(m_document.get(), this)).get());

    buildPanel(app);

    // Added after buildPanel because the listener copies the widget pointers. Made earlier, it
    // would get null on a first visit and the old widgets on a later one.
    m_document->addListener(
        RefPtr<PuzzleEditorChangeHandler>::adopt(
            new EditorChangeHandler(m_nameBox.get(), m_levelSpinner.get(), m_dangerSpinner.get(),
                                    m_boardView.get(), m_cursor.get()))
            .get());

    m_menu = RefPtr<PuzzleEditAppMenu>::adopt(
        new PuzzleEditAppMenu(app, this, m_document.get(), m_sizeDialog.get()));
    app->setMenuBar(m_menu->getMenuBar());

    app->addDrawHandler(m_panel.get());
    app->addInputHandler(m_panel.get());

    // Shown last, when the listener and widgets are in place to follow the answer. Cancel on a set
    // that is still empty goes back to the main menu.
    m_sizeDialog->show();
}

// Makes new widgets for each visit, because their handlers store this visit's document. Each
// widget is stored in its member before its handler is made, since the spinner and name box
// handlers also take the widget's pointer.
void PuzzleEditState::buildPanel(Application* app) {
    Theme* theme = app->getTheme();
    Graphics* graphics = app->getGraphics();
    const RefPtr<Font> font =
        RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), kFontSize));
    const Color white(1, 1, 1, 1);
    m_panel = RefPtr<BWPanel>::adopt(new BWPanel());

    const RefPtr<BWButton> back = RefPtr<BWButton>::adopt(new BWButton(theme, font.get()));
    back->setText(String("Return to Menu"));
    // Centres the button on x = 725: a width of 100 puts its left edge at 675. The text is set
    // first, so the width measured is that of the labelled button.
    back->setPosition(Vector3(kReturnButtonCentre - back->getWidth() / 2, 3, 0));
    attach(back.get(), new BackToMainMenuHandler(m_document.get(), this));
    m_panel->addControl(back.get());

    const struct {
        const char* text;
        float x;
        float y;
    } labels[] = {
        {"Level Number", 690, 503},
        {"Danger Increments", 660, 433},
        {"Puzzle Name", 660, 35},
    };
    for (const auto& entry : labels) {
        const RefPtr<BWLabel> label =
            RefPtr<BWLabel>::adopt(new BWLabel(font.get(), white, String(entry.text)));
        label->setPosition(Vector3(entry.x, entry.y, 0));
        m_panel->addControl(label.get());
    }

    // Starts at 1 in a range of 1 to 1; EditorChangeHandler widens the range as the document
    // reports its puzzles.
    m_levelSpinner = RefPtr<BWSpinner>::adopt(new BWSpinner(theme, graphics, 1, 1, 1));
    // Only a starting place: EditorChangeHandler later shifts x from here to keep the right edge
    // still as the width changes.
    m_levelSpinner->setPosition(Vector3(700, 520, 0));
    attach(m_levelSpinner.get(),
           new LevelSpinnerHandler(m_document.get(), this, m_levelSpinner.get()));
    m_panel->addControl(m_levelSpinner.get());

    m_nameBox = RefPtr<BWTextBox>::adopt(new BWTextBox(theme, font.get()));
    m_nameBox->setSize(kNameBoxWidth, 0);
    m_nameBox->setMaxLength(kMaxNameLength);
    m_nameBox->setPosition(Vector3(650, 50, 0));
    attach(m_nameBox.get(), new NameChangeHandler(m_nameBox.get(), m_document.get()));
    m_panel->addControl(m_nameBox.get());

    // Starts at 10 within 1 to 50. The handler is attached only afterwards, so this first value
    // does not reach the document as a change.
    m_dangerSpinner = RefPtr<BWSpinner>::adopt(
        new BWSpinner(theme, graphics, kFirstDanger, kMinDanger, kMaxDanger));
    m_dangerSpinner->setPosition(Vector3(690, 450, 0));
    attach(m_dangerSpinner.get(), new DangerChangeHandler(m_dangerSpinner.get(), m_document.get()));
    m_panel->addControl(m_dangerSpinner.get());
}

void PuzzleEditState::leave(Application* app) {
    takeDown(app);
    // Dropped only after the board view, whose layer uses the set. takeDown itself leaves it alone
    // because enter calls takeDown too, after prepare has made the set for the coming visit.
    m_pieces = nullptr;
}

void PuzzleEditState::takeDown(Application* app) {
    // Lets the destructor run this after a normal leave, and enter run it on a first visit.
    if (m_document == nullptr) {
        return;
    }
    // A name box with the focus keeps its key handler first on the input
    // list, and the keys of the next screen would rename a puzzle of a
    // document that is gone.
    if (m_nameBox) {
        m_nameBox->unfocus(app);
    }
    // The handlers are taken off the application's lists while the members still point to them;
    // once cleared, there would be nothing left to name them by.
    app->removeDrawHandler(m_view.get());
    app->removeDrawHandler(m_boardView.get());
    app->removeInputHandler(m_mouseHandler.get());
    if (m_panel) {
        app->removeDrawHandler(m_panel.get());
        app->removeInputHandler(m_panel.get());
    }
    m_menu = nullptr;
    // The dialog's handler keeps a plain pointer to the document, so the dialog goes while the
    // document still exists.
    m_sizeDialog.reset();
    m_view = nullptr;
    m_boardView = nullptr;
    m_mouseHandler = nullptr;
    m_cursor = nullptr;
    // Last, after the menu, dialog, views and mouse handler that were given its address. It also
    // marks the visit as taken down.
    m_document.reset();
}

/*
 * Builds the tournament table once, in the constructor, and passes its button's click on to
 * TournamentTables. The scores become rows of labels, the labels' measured widths become columns,
 * and the columns then give each label its place, so those steps must keep that order. While the
 * labels are made, a flag notes whether a score is still missing; with the next player's number it
 * decides which of two click handlers the button gets. Handlers keep plain pointers to the tables
 * and the dialog, so they ask the visit they hold before touching either. The mouse capture is
 * dropped when the table joins and taken back when it leaves.
 */
#include "gameview/TournamentResultsDialog.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "gameview/PlayCommands.h"
#include "gameview/TournamentTables.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/BWButton.h"
#include "ui/BWImage.h"
#include "ui/BWLabel.h"
#include "ui/BWPanel.h"

#include <algorithm>
#include <cstdio>

namespace {

String number(int32_t value) {
    char text[16];
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    return String(text);
}

// "Back To Menu": the game ends.
class CloseTourneyResults : public BWEventHandler {
public:
    CloseTourneyResults(TournamentTables* tables, TournamentResultsDialog* dialog,
                        ScreenVisit* visit)
        : m_tables(tables), m_dialog(dialog), m_visit(visit) {}
    void onClick(Application*, int) override {
        // This test has to come first: the tables and the dialog are plain pointers that may be
        // gone once the visit is over, while the visit itself is kept alive by this handler's
        // reference.
        if (!m_visit->isAlive()) {
            return;
        }
        m_tables->close(m_dialog);
    }

private:
    TournamentTables* m_tables;
    TournamentResultsDialog* m_dialog;
    RefPtr<ScreenVisit> m_visit;
};

// The table as rows of labels: the header, then one row per player;
// cellsLeft tells whether a round's cell is still to play.
std::vector<std::vector<RefPtr<BWLabel>>>
tableRows(Font* font, const std::vector<int32_t>& totals,
          const std::vector<std::vector<int32_t>>& roundScores, bool& cellsLeft) {
    const size_t players = totals.size();
    // The first player's row sets the number of rounds for the whole table. roundScores needs a
    // row for each total, and no row may be shorter than the first, as the indexing below is
    // unchecked. With no players the table is just the headings "Player" and "Total Score".
    const size_t rounds = players > 0 ? roundScores[0].size() : 0;
    const auto label = [&](const String& text, const Color& colour) {
        return RefPtr<BWLabel>::adopt(new BWLabel(font, colour, text));
    };
    std::vector<std::vector<RefPtr<BWLabel>>> rows;
    std::vector<RefPtr<BWLabel>> header;
    // The header gets one label more at each end than there are rounds, and each player's row
    // below is built to the same length: three rounds give five columns. columnWidths and the
    // placing of the labels rely on that.
    header.push_back(label("Player", kYellow));
    for (size_t r = 0; r < rounds; ++r) {
        header.push_back(label(String("Round ") + number(static_cast<int32_t>(r + 1)), kYellow));
    }
    header.push_back(label("Total Score", kYellow));
    rows.push_back(header);
    for (size_t p = 0; p < players; ++p) {
        std::vector<RefPtr<BWLabel>> row;
        row.push_back(label(String("Player ") + number(static_cast<int32_t>(p + 1)), kWhite));
        for (size_t r = 0; r < rounds; ++r) {
            const int32_t score = roundScores[p][r];
            // The flag is only ever raised here, so the caller must pass it in as false. One
            // missing score of one player is enough.
            cellsLeft = cellsLeft || score == -1;
            row.push_back(label(score == -1 ? String() : number(score), kWhite));
        }
        row.push_back(label(number(totals[p]), kWhite));
        rows.push_back(row);
    }
    return rows;
}

// Each column's label widths, the header's first.
std::vector<std::vector<float>>
columnWidths(const std::vector<std::vector<RefPtr<BWLabel>>>& rows) {
    // rows[0] exists even without players, because tableRows puts the header in first.
    std::vector<std::vector<float>> widths(rows[0].size());
    for (const std::vector<RefPtr<BWLabel>>& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            widths[c].push_back(row[c]->getWidth());
        }
    }
    return widths;
}

} // namespace

// Works in two passes: the first finds each column's widest label and their sum, the second adds
// an equal share of the spare room and sets the starts. Label widths of 60.4, 100.5 and 120 round
// to 60, 101 and 120, together 281; of the 630 units 349 are left, 116 for each column. The widths
// become 176, 217 and 236, starting at x 70, 246 and 463.
TournamentResultsDialog::Columns
TournamentResultsDialog::layoutColumns(const std::vector<std::vector<float>>& labelWidths) {
    Columns columns;
    int32_t sum = 0;
    for (const std::vector<float>& widths : labelWidths) {
        int32_t widest = 0;
        for (const float w : widths) {
            // Adding a half before the cast, which cuts off the fraction, rounds to the nearest
            // unit, as widths are not negative.
            widest = std::max(widest, static_cast<int32_t>(w + 0.5f));
        }
        columns.width.push_back(widest);
        sum += widest;
    }
    const int32_t count = static_cast<int32_t>(labelWidths.size());
    // Leaves before the division by count below; no columns in gives no columns out.
    if (count == 0) {
        return columns;
    }
    // Labels wider than the table share no room: the columns stay as wide
    // as their labels.
    const int32_t spare = std::max(static_cast<int32_t>(kTableRight - kTableLeft) - sum, 0) / count;
    // The whole-number division may leave up to count - 1 units over, which stay empty at the
    // right edge: the example above ends at 699, not 700.
    float x = kTableLeft;
    for (int32_t& width : columns.width) {
        width += spare;
        columns.x.push_back(x);
        x += static_cast<float>(width);
    }
    return columns;
}

TournamentResultsDialog::TournamentResultsDialog(
    Application* app, TournamentTables* tables, ScreenVisit* visit,
    const std::vector<int32_t>& totals, const std::vector<std::vector<int32_t>>& roundScores,
    int32_t nextPlayer)
    : PanelHolder(app), m_tables(tables) {
    Graphics* graphics = app->getGraphics();
    m_panel = RefPtr<BWPanel>::adopt(new BWPanel);
    m_panel->setModal(true);

    std::vector<RefPtr<BWImage>> images;
    // A theme without one of these two images just leaves it out; the labels and the button are
    // placed the same either way.
    if (Image* background = themeImage(app->getTheme(), kImageDialogBackdrop)) {
        images.push_back(RefPtr<BWImage>::adopt(new BWImage(background)));
        images.back()->setSize(700.0f, 500.0f);
        images.back()->setPosition(Vector3(50.0f, 50.0f, 0.0f));
    }
    if (Image* header = themeImage(app->getTheme(), kImageTournamentHeader)) {
        images.push_back(RefPtr<BWImage>::adopt(new BWImage(header)));
        images.back()->setPosition(Vector3(250.0f, 70.0f, 0.0f));
    }
    const RefPtr<Font> buttonFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 14));
    const RefPtr<Font> tableFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 18));

    bool cellsLeft = false;
    const std::vector<std::vector<RefPtr<BWLabel>>> rows =
        tableRows(tableFont.get(), totals, roundScores, cellsLeft);

    // The widths come from the finished labels, so a change of font or text moves the columns by
    // itself.
    const Columns columns = layoutColumns(columnWidths(rows));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t c = 0; c < rows[i].size(); ++c) {
            // Row 0 is the header, so player 2 is row 2 and stands at y 130 + 2 * 35 = 200.
            rows[i][c]->setPosition(
                Vector3(columns.x[c], kHeaderTop + kRowStep * static_cast<float>(i), 0.0f));
            m_labels.push_back(rows[i][c]);
        }
    }

    m_button = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), buttonFont.get()));
    m_button->setPosition(Vector3(520.0f, 450.0f, 0.0f));
    RefPtr<BWEventHandler> handler;
    // Both conditions are needed: a full table has no round to go on to, and without a next player
    // there is nobody to announce. In the other branch m_nextPlayer keeps its -1, which is what
    // getNextPlayer then reports.
    if (cellsLeft && nextPlayer != -1) {
        m_nextPlayer = nextPlayer;
        m_button->setText("Next Round");
        handler = RefPtr<BWEventHandler>::adopt(
            new NextTourneyRoundHandler(tables, this, nextPlayer, visit));
    } else {
        m_button->setText("Back To Menu");
        handler = RefPtr<BWEventHandler>::adopt(new CloseTourneyResults(tables, this, visit));
    }
    m_button->addEventHandler(handler.get());

    for (const RefPtr<BWImage>& image : images) {
        m_panel->addControl(image.get());
    }
    for (const RefPtr<BWLabel>& each : m_labels) {
        m_panel->addControl(each.get());
    }
    m_panel->addControl(m_button.get());
    setPanel(m_panel.get());
}

// hide comes first, while the panel and its controls are still held here. It is called in this
// destructor because virtual calls still reach this class's afterLeave now; in the base class's
// destructor they no longer would.
TournamentResultsDialog::~TournamentResultsDialog() {
    hide();
    m_labels.clear();
    m_button = RefPtr<BWButton>();
    m_panel = RefPtr<BWPanel>();
}

void TournamentResultsDialog::afterJoin() {
    // The game screen holds the mouse; the table's button needs the pointer.
    m_tables->getScreen()->dropCapture();
}

// The counterpart of afterJoin. The tables and their screen must still exist when this runs.
void TournamentResultsDialog::afterLeave() {
    m_tables->getScreen()->takeCapture();
}

// The number is already 1-based and goes in unchanged: 2 gives "It is Player 2's turn. Get
// ready!".
String NextTourneyRoundHandler::messageFor(int32_t nextPlayer) {
    return String("It is Player ") + number(nextPlayer) + String("'s turn. Get ready!");
}

void NextTourneyRoundHandler::onClick(Application*, int) {
    if (!m_visit->isAlive()) {
        return;
    }
    // The tables retire the dialog instead of deleting it during this call, so the button being
    // clicked outlives its own click.
    m_tables->announceNextPlayer(m_dialog, m_nextPlayer);
}

void BeginRound::onClick(Application*, int) {
    if (!m_visit->isAlive()) {
        return;
    }
    m_tables->beginNextTurn();
}

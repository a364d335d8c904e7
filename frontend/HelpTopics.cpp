/*
 * Holds the text and pictures of the help as constant tables: paragraphs for each topic, images
 * for those that have some, tied together by helpTopics at the end. HelpDialog walks both tables
 * of a topic, with positions counted from the content area's top-left corner, where x runs from 0
 * to 530. Nothing flows: each paragraph's place is a fixed number, and longer text calls for
 * moving what stands below it. The score table's columns are computed from the scoring functions
 * when the program starts.
 */
#include "frontend/HelpTopics.h"

#include <string>

#include "core/Color.h"
#include "game/Board.h"
#include "game/Scoring.h"

namespace {

const Color kCyan(0, 1, 1, 1);
const Color kLightRed(1, 0.4f, 0.4f, 1);
const Color kGreen(0, 1, 0, 1);

// Larger groups have no line in the table. Heading and eight rows from 30 end at 210; each row
// more adds 20 units, so twelve rows would end at 290.
constexpr int32_t kLargestScoredGroup = 8;
// The score table's lines, heading and eight rows, each as far below the
// last as a line of running text with room to spare: lines of digits alone
// are shorter and would touch. The table still ends far above the bonus
// text at 300.
constexpr float kScoreTablePitch = 20.0f;

// A column of the score table: its heading, then one line per group size
// from 1 to 8. A group too small to be carried off scores nothing there.
String scoreColumn(const char* heading, int32_t (*score)(int32_t), int32_t smallestGroup) {
    std::string text = heading;
    for (int32_t n = 1; n <= kLargestScoredGroup; ++n) {
        // Below smallestGroup the score function is not called. With a smallest group of 3 the
        // lines for 1 and 2 read 0, and the line for 3 is the first with a score.
        text += "\n" + std::to_string(n < smallestGroup ? 0 : score(n));
    }
    return String(text.c_str());
}

// Has the shape of a score function, so that scoreColumn can make the column of sizes too, line
// for line with the others.
int32_t groupSize(int32_t n) {
    return n;
}

const HelpParagraph kWelcome[] = {
    {Vector3(5, 5, 0), kWhite,
     "Welcome to Bloopland Help.\n"
     "Navigate help by clicking the topics to the left."},
    {Vector3(5, 50, 0), kCyan, "Your goal is to free all of the Bloops."},
    {Vector3(5, 80, 0), kWhite, "You can do this in two ways:"},
    {Vector3(250, 135, 0), kWhite,
     "1) Hook up three or more\n"
     "Bloops of the same kind, and\n"
     "they transport themselves\n"
     "to safety."},
    {Vector3(5, 280, 0), kWhite,
     "2) Bloops that are no longer\n"
     "connected to the top of the\n"
     "playfield drop away."},
};
// The first picture is fitted into the text: it covers x 20 to 220 and y 120 to 265, left of the
// paragraph at x 250 and above the one at y 280.
const HelpImage kWelcomeImages[] = {
    {Vector3(20, 120, 0), 200, 145, "Images/help/transport.png"},
    {Vector3(285, 240, 0), 0, 0, "Images/help/drop.png"},
};

// The picture starts at y 85, so the five lines from y 5, the blank one included, share 80 units,
// 16 for each.
const HelpParagraph kControls[] = {
    {Vector3(5, 5, 0), kWhite,
     "Aim the \"Bloop-O-Matic\" Cannon by moving the mouse left\n"
     "and right, then click the mouse button to launch the Bloop.\n"
     "\n"
     "Bloops bounce off the walls of the play area, so it is worth\n"
     "trying every angle."},
    {Vector3(5, 300, 0), kLightRed,
     "Press Esc to pause a game and get the mouse cursor back.\n"
     "The menus then appear at the window's top edge, or with F10."},
};
const HelpImage kControlsImages[] = {
    {Vector3(100, 85, 0), 0, 0, "Images/help/cannon.png"},
};

const HelpParagraph kDanger[] = {
    {Vector3(5, 5, 0), kWhite,
     "Every Bloop you launch raises the Danger Bar by one step.\n"
     "When the danger level reaches the top, the whole playfield\n"
     "shifts downwards."},
    {Vector3(220, 155, 0), kWhite,
     "Do not despair!\n"
     "Dropping Bloops lowers the\n"
     "danger level again: every Bloop\n"
     "that falls off the screen takes\n"
     "it down by two steps."},
};
const HelpImage kDangerImages[] = {
    {Vector3(50, 105, 0), 0, 0, "Images/help/danger.png"},
};

// The columns are separate paragraphs that read as rows because they share their top, pitch and
// number of lines; a change to one of these belongs in all three. Row n stands at 30 + 20 * n, so
// a group of 3 is at 90. The 1000 points below are plain text and do not follow the scoring code.
const HelpParagraph kScore[] = {
    {Vector3(5, 5, 0), kWhite, "You score points during a game according to the following table:"},
    {Vector3(35, 30, 0), kGreen, scoreColumn("Bloops", groupSize, 1), kScoreTablePitch},
    {Vector3(135, 30, 0), kGreen, scoreColumn("Transported", transportScore, Board::kMinGroupSize),
     kScoreTablePitch},
    {Vector3(255, 30, 0), kGreen, scoreColumn("Dropped", dropScore, 1), kScoreTablePitch},
    {Vector3(5, 300, 0), kWhite,
     "Completion Bonus:\n"
     "    1000 points for completing the level\n"
     "Bloop Use Bonus:\n"
     "    The fewer Bloops you shoot, the bigger the bonus"},
};

// Two-line hints are 40 units apart, and the three-line one has 55. A hint that gains a line
// pushes down all that follows, the picture at 300 included. The leading spaces set a hint's later
// lines under its first word.
const HelpParagraph kHints[] = {
    {Vector3(5, 5, 0), kWhite,
     "* The next Bloop waits on the elevator, so you can see it\n"
     "  coming: plan your shots ahead."},
    {Vector3(5, 45, 0), kWhite,
     "* The robot generally stops handing out a kind once it is gone\n"
     "  from the playfield, though it can take a shot or two to notice."},
    {Vector3(5, 85, 0), kWhite,
     "* A Bloop you cannot use right now is best hung from a pair of\n"
     "  another kind, so that it drops away easily once that pair\n"
     "  is transported."},
    {Vector3(5, 140, 0), kWhite,
     "* A Skull Bloop is never handed to you to launch, so skulls\n"
     "  must be dropped to get rid of them."},
    {Vector3(200, 190, 0), kYellow, "Magic Bloops"},
    {Vector3(5, 215, 0), kWhite,
     "Now and then one of three magic Bloops shows up to help you:\n"
     "the Stone Bloop, the Wildcard and the Rowbuilder. How often\n"
     "they come is up to you, in the Preferences."},
};
const HelpImage kHintsImages[] = {
    {Vector3(100, 300, 0), 0, 0, "Images/help/magic.png"},
};

const HelpParagraph kRecords[] = {
    {Vector3(5, 5, 0), kWhite,
     "Bloopland keeps a personal record of every player's games.\n"
     "Each user account has its own preferences, high scores and\n"
     "saved games."},
};

const HelpParagraph kTournaments[] = {
    {Vector3(5, 5, 0), kLightRed,
     "To hold a tournament, choose Multiplayer on the main menu,\n"
     "then Tournament mode."},
    {Vector3(5, 45, 0), kWhite,
     "* The number of players and of rounds is chosen anew for\n"
     "  each tournament."},
    {Vector3(5, 85, 0), kWhite,
     "* In each round every player gets the same starting layout\n"
     "  and the same sequence of Bloops from the cannon, so only\n"
     "  skill decides."},
};
const HelpImage kTournamentImages[] = {
    {Vector3(100, 150, 0), 0, 0, "Images/help/tourney.png"},
};

// Headings are paragraphs of their own, as a paragraph has one colour. Each text starts 20 units
// under its heading, and the first one's seven lines have the 125 units from 25 to 150, just under
// 18 each.
const HelpParagraph kGameTypes[] = {
    {Vector3(5, 5, 0), kLightRed, "Puzzle Levels"},
    {Vector3(5, 25, 0), kWhite,
     "Puzzle levels are designed to be challenging. Every level is\n"
     "laid out by hand, and most of them need a plan.\n"
     "Play goes on from one level to the next until you lose a\n"
     "level or have finished them all.\n"
     "When you quit, your place is kept: the next Puzzle game starts\n"
     "again at the beginning of the level you left, so you never\n"
     "lose more than one level's work."},
    {Vector3(5, 150, 0), kLightRed, "Armageddon Mode"},
    {Vector3(5, 170, 0), kWhite,
     "Armageddon is a race against the clock. The Danger Bar fills\n"
     "up by itself, and each time it is full a new row of Bloops\n"
     "is added at the top of the playfield.\n"
     "The bar keeps filling while you are not firing, and every\n"
     "Bloop you fire speeds it up a little more.\n"
     "Think fast, but do not fire wildly: every shot brings the\n"
     "next row closer."},
};

const HelpParagraph kOptions[] = {
    {Vector3(5, 5, 0), kWhite,
     "You can pause the game at any time with Esc or P.\n"
     "The Preferences give you access to many features,\n"
     "including the following:"},
    {Vector3(5, 65, 0), kCyan, "* Background Chooser"},
    {Vector3(5, 85, 0), kWhite,
     "Turn off any background you do not want to see, and add\n"
     "pictures from your own computer to the list of backgrounds\n"
     "that the game chooses from."},
    {Vector3(5, 160, 0), kCyan, "* Bloop Set Appearance"},
    {Vector3(5, 175, 0), kWhite, "Select an alternative Bloop set or import a Bloop set image."},
    {Vector3(5, 220, 0), kCyan, "* Puzzle Set Selection"},
    {Vector3(5, 235, 0), kWhite,
     "Import a puzzle set made by you or by a friend.\n"
     "To make a set of your own, select Puzzle mode on the\n"
     "main menu: the puzzle editor is reached from there.\n"
     "Every set you import is kept in the list."},
};

// The 18 levels and the name of the Spider Mode topic are written out here; a new title in
// helpTopics does not change them.
const HelpParagraph kFeatures[] = {
    {Vector3(5, 5, 0), kWhite, "Bloopland has a lot of features for Bloop fans!"},
    {Vector3(5, 30, 0), kCyan, "* Puzzle Editor!"},
    {Vector3(5, 45, 0), kWhite,
     "Make puzzle levels of your own: select Puzzle Mode, then\n"
     "choose \"Edit Puzzles\" on the main menu.\n"
     "Every puzzle set you make is a file of its own, so you can\n"
     "share it with your friends."},
    {Vector3(5, 120, 0), kCyan, "* Enhanced Journey Mode!"},
    {Vector3(5, 135, 0), kWhite,
     "Journey Mode takes you through 18 levels, each harder than\n"
     "the one before, on a trip to rescue the Bloops.\n"
     "How far can you get?"},
    {Vector3(5, 200, 0), kCyan, "* Spider Multiplayer Mode!"},
    {Vector3(5, 215, 0), kWhite,
     "Two friends work together to free the Bloops in\n"
     "this multiplayer mode. The Spider Mode topic\n"
     "tells you more about it."},
};

// Text and pictures alternate in two columns. On the left come a picture at y 65 to 165, text from
// 190 and a picture at 290 to 390; on the right text from 75, a picture at 170 to 270 and text
// from 300.
const HelpParagraph kSpider[] = {
    {Vector3(5, 5, 0), kWhite,
     "In Spider Mode one player controls the \"Bloop-O-Matic\" Cannon\n"
     "as usual, while the second player controls a robotic spider\n"
     "with the arrow keys.\n"},
    {Vector3(250, 75, 0), kWhite,
     "The arrow keys aim the spider's\n"
     "web at a Bloop. Press the\n"
     "Space Bar, and the spider swaps\n"
     "places with that Bloop."},
    {Vector3(5, 190, 0), kWhite,
     "Swap Bloops to build groups\n"
     "that get transported. Both\n"
     "players race for a high score."},
    {Vector3(250, 300, 0), kWhite,
     "Swap into an empty space, and\n"
     "the spider puts a new Bloop\n"
     "there. The spider's next Bloop\n"
     "is shown in the lower left\n"
     "corner of the screen."},
};
const HelpImage kSpiderImages[] = {
    {Vector3(20, 65, 0), 200, 100, "Images/help/spider-move.png"},
    {Vector3(270, 170, 0), 200, 100, "Images/help/spider-clear.png"},
    {Vector3(20, 290, 0), 200, 100, "Images/help/spider-emptyswap.png"},
};

// Takes the array by reference, so the length comes from its type and follows the table; a plain
// pointer does not compile. C++ has no arrays of length 0, hence the written 0 and nullptr for
// topics without pictures.
template <class T, uint32_t N> constexpr uint32_t countOf(const T (&)[N]) {
    return N;
}

} // namespace

// Row order is the order of the window's list, and the first row is the topic each showing opens
// with. Titles serve as lookup keys and must differ, or two list entries open the same topic.
// kHelpTopicCount has to match the number of rows: a row too many does not compile, and a row too
// few leaves an empty topic at the end.
const HelpTopic helpTopics[kHelpTopicCount] = {
    {"Bloopland", countOf(kWelcome), kWelcome, countOf(kWelcomeImages), kWelcomeImages},
    {"Controls", countOf(kControls), kControls, countOf(kControlsImages), kControlsImages},
    {"Danger", countOf(kDanger), kDanger, countOf(kDangerImages), kDangerImages},
    {"Score", countOf(kScore), kScore, 0, nullptr},
    {"Hints & Tips", countOf(kHints), kHints, countOf(kHintsImages), kHintsImages},
    {"Records", countOf(kRecords), kRecords, 0, nullptr},
    {"Tournaments", countOf(kTournaments), kTournaments, countOf(kTournamentImages),
     kTournamentImages},
    {"Game Types", countOf(kGameTypes), kGameTypes, 0, nullptr},
    {"Options", countOf(kOptions), kOptions, 0, nullptr},
    {"Features", countOf(kFeatures), kFeatures, 0, nullptr},
    {"Spider Mode", countOf(kSpider), kSpider, countOf(kSpiderImages), kSpiderImages},
};

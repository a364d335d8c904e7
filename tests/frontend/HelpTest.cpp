// The help window: its table of topics against the design, the layout of
// every topic with the real font and pictures, and the window's behaviour
// over the game's own package.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/AssetManager.h"
#include "core/Color.h"
#include "frontend/HelpData.h"
#include "frontend/HelpDialog.h"
#include "frontend/HelpTopics.h"
#include "frontend/ShowHelpDialogMenuHandler.h"
#include "game/Board.h"
#include "game/Scoring.h"
#include "tests/frontend/PackageWorld.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TraceCapture.h"
#include "ui/BWImage.h"

namespace {

// Blank lines have to survive the split as empty strings: the line counts in design() include
// them, and the Controls check expects "" at index 2.
std::vector<std::string> linesOf(const String& text) {
    std::list<String> pieces;
    text.split('\n', pieces);
    std::vector<std::string> lines;
    for (const String& piece : pieces) {
        lines.push_back(piece.c_str());
    }
    return lines;
}

// Compares the floats exactly, alpha included, so a colour that is merely close counts as
// different.
bool sameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

const Color kCyan(0, 1, 1, 1);
const Color kLightRed(1, 0.4f, 0.4f, 1);
const Color kGreen(0, 1, 0, 1);

// The position is the one stored in the topic table, relative to the text area, and lines counts
// blank lines too.
struct ParagraphShape {
    float x, y;
    Color colour;
    size_t lines;
};
// A w and h of 0 leave the picture at its own size: cannon.png is listed with 0, 0 and still has
// to be drawn at 300 x 200.
struct ImageShape {
    float x, y, w, h;
    const char* path;
};
// Paragraphs and images stand in the same order as in the matching HelpTopic, because the test
// pairs them by index.
struct TopicShape {
    const char* title;
    std::vector<ParagraphShape> paragraphs;
    std::vector<ImageShape> images;
};

// The design of every topic: where each paragraph and picture goes, its
// colour and its number of lines.
const std::vector<TopicShape>& design() {
    // Built on the first call and kept until the program ends, so callers may hold references into
    // it. The topics are matched with helpTopics by position, so a topic added or moved there has
    // to be added or moved here as well.
    static const std::vector<TopicShape> topics = {
        {"Bloopland",
         {{5, 5, kWhite, 2},
          {5, 50, kCyan, 1},
          {5, 80, kWhite, 1},
          {250, 135, kWhite, 4},
          {5, 280, kWhite, 3}},
         {{20, 120, 200, 145, "Images/help/transport.png"},
          {285, 240, 0, 0, "Images/help/drop.png"}}},
        {"Controls",
         {{5, 5, kWhite, 5}, {5, 300, kLightRed, 2}},
         {{100, 85, 0, 0, "Images/help/cannon.png"}}},
        {"Danger",
         {{5, 5, kWhite, 3}, {220, 155, kWhite, 5}},
         {{50, 105, 0, 0, "Images/help/danger.png"}}},
        {"Score",
         {{5, 5, kWhite, 1},
          {35, 30, kGreen, 9},
          {135, 30, kGreen, 9},
          {255, 30, kGreen, 9},
          {5, 300, kWhite, 4}},
         {}},
        {"Hints & Tips",
         {{5, 5, kWhite, 2},
          {5, 45, kWhite, 2},
          {5, 85, kWhite, 3},
          {5, 140, kWhite, 2},
          {200, 190, kYellow, 1},
          {5, 215, kWhite, 3}},
         {{100, 300, 0, 0, "Images/help/magic.png"}}},
        {"Records", {{5, 5, kWhite, 3}}, {}},
        {"Tournaments",
         {{5, 5, kLightRed, 2}, {5, 45, kWhite, 2}, {5, 85, kWhite, 3}},
         {{100, 150, 0, 0, "Images/help/tourney.png"}}},
        {"Game Types",
         {{5, 5, kLightRed, 1}, {5, 25, kWhite, 7}, {5, 150, kLightRed, 1}, {5, 170, kWhite, 7}},
         {}},
        {"Options",
         {{5, 5, kWhite, 3},
          {5, 65, kCyan, 1},
          {5, 85, kWhite, 3},
          {5, 160, kCyan, 1},
          {5, 175, kWhite, 1},
          {5, 220, kCyan, 1},
          {5, 235, kWhite, 4}},
         {}},
        {"Features",
         {{5, 5, kWhite, 1},
          {5, 30, kCyan, 1},
          {5, 45, kWhite, 4},
          {5, 120, kCyan, 1},
          {5, 135, kWhite, 3},
          {5, 200, kCyan, 1},
          {5, 215, kWhite, 3}},
         {}},
        {"Spider Mode",
         {{5, 5, kWhite, 4}, {250, 75, kWhite, 4}, {5, 190, kWhite, 3}, {250, 300, kWhite, 5}},
         {{20, 65, 200, 100, "Images/help/spider-move.png"},
          {270, 170, 200, 100, "Images/help/spider-clear.png"},
          {20, 290, 200, 100, "Images/help/spider-emptyswap.png"}}},
    };
    return topics;
}

// The size each picture has in the package, which the layout relies on.
struct PictureSize {
    const char* path;
    int w, h;
};
// Each path stands here once and has to be used by some topic: the picture test compares the
// number of distinct paths it met with the length of this table. A new help picture therefore
// needs a row here.
const PictureSize kPictureSizes[] = {
    {"Images/help/transport.png", 200, 145},
    {"Images/help/drop.png", 200, 120},
    {"Images/help/cannon.png", 300, 200},
    {"Images/help/danger.png", 150, 190},
    {"Images/help/magic.png", 330, 64},
    {"Images/help/tourney.png", 400, 200},
    {"Images/help/spider-move.png", 200, 100},
    {"Images/help/spider-clear.png", 200, 100},
    {"Images/help/spider-emptyswap.png", 200, 100},
};

// Returns a pointer into helpTopics itself, or null when no title matches exactly. It searches the
// table directly, so the text tests do not depend on HelpData's index.
const HelpTopic* topicNamed(const char* title) {
    for (const HelpTopic& topic : helpTopics) {
        if (topic.m_title == String(title)) {
            return &topic;
        }
    }
    return nullptr;
}

std::string paragraphText(const char* title, uint32_t index) {
    const HelpTopic* topic = topicNamed(title);
    if (topic == nullptr || index >= topic->m_paragraphCount) {
        return "<none>";
    }
    return topic->m_paragraphs[index].m_text.c_str();
}

TEST(HelpTopics, FollowTheDesignTopicByTopic) {
    // The loop indexes both tables with the same t, so unequal sizes have to stop the test here.
    // The paragraph and image counts below are asserted for the same reason.
    ASSERT_EQ(kHelpTopicCount, design().size());
    std::set<std::string> titles;
    for (uint32_t t = 0; t < kHelpTopicCount; ++t) {
        const HelpTopic& topic = helpTopics[t];
        const TopicShape& shape = design()[t];
        SCOPED_TRACE(shape.title);
        EXPECT_EQ(std::string(topic.m_title.c_str()), shape.title);
        // insert() reports false for a title that is already in the set. Titles have to differ
        // because HelpData looks topics up by title, and a repeated one would hide the earlier
        // topic.
        EXPECT_TRUE(titles.insert(topic.m_title.c_str()).second) << "titles are unique";
        ASSERT_EQ(topic.m_paragraphCount, shape.paragraphs.size());
        for (uint32_t p = 0; p < topic.m_paragraphCount; ++p) {
            // Traces count paragraphs from 1, while the tables and paragraphText() count from 0.
            SCOPED_TRACE(p + 1);
            const HelpParagraph& paragraph = topic.m_paragraphs[p];
            EXPECT_EQ(paragraph.m_position.x, shape.paragraphs[p].x);
            EXPECT_EQ(paragraph.m_position.y, shape.paragraphs[p].y);
            EXPECT_EQ(paragraph.m_position.z, 0.0f);
            EXPECT_TRUE(sameColour(paragraph.m_colour, shape.paragraphs[p].colour));
            // The number of lines decides how far a paragraph reaches down, so an added line break
            // fails here even when the position is unchanged.
            EXPECT_EQ(linesOf(paragraph.m_text).size(), shape.paragraphs[p].lines);
        }
        ASSERT_EQ(topic.m_imageCount, shape.images.size());
        for (uint32_t i = 0; i < topic.m_imageCount; ++i) {
            const HelpImage& image = topic.m_images[i];
            EXPECT_EQ(image.m_position.x, shape.images[i].x);
            EXPECT_EQ(image.m_position.y, shape.images[i].y);
            EXPECT_EQ(image.m_width, shape.images[i].w);
            EXPECT_EQ(image.m_height, shape.images[i].h);
            EXPECT_EQ(std::string(image.m_path.c_str()), shape.images[i].path);
        }
    }
}

TEST(HelpTopics, QuotedTextsAreWordForWord) {
    // The paragraph numbers count from 0, so 4 under "Hints & Tips" is its fifth paragraph. These
    // texts have to match completely, line breaks included.
    const struct {
        const char* topic;
        uint32_t paragraph;
        const char* text;
    } quoted[] = {
        {"Bloopland", 0,
         "Welcome to Bloopland Help.\nNavigate help by clicking the topics to the left."},
        {"Bloopland", 1, "Your goal is to free all of the Bloops."},
        {"Bloopland", 2, "You can do this in two ways:"},
        {"Score", 0, "You score points during a game according to the following table:"},
        {"Hints & Tips", 4, "Magic Bloops"},
        {"Game Types", 0, "Puzzle Levels"},
        {"Game Types", 2, "Armageddon Mode"},
        {"Options", 1, "* Background Chooser"},
        {"Options", 3, "* Bloop Set Appearance"},
        {"Options", 4, "Select an alternative Bloop set or import a Bloop set image."},
        {"Options", 5, "* Puzzle Set Selection"},
        {"Features", 0, "Bloopland has a lot of features for Bloop fans!"},
        {"Features", 1, "* Puzzle Editor!"},
        {"Features", 3, "* Enhanced Journey Mode!"},
        {"Features", 5, "* Spider Multiplayer Mode!"},
    };
    for (const auto& q : quoted) {
        SCOPED_TRACE(std::string(q.topic) + " " + std::to_string(q.paragraph + 1));
        EXPECT_EQ(paragraphText(q.topic, q.paragraph), q.text);
    }
    // Names quoted inside the described paragraphs.
    const struct {
        const char* topic;
        uint32_t paragraph;
        const char* words;
    } named[] = {
        {"Controls", 0, "\"Bloop-O-Matic\" Cannon"},
        {"Controls", 1, "Esc"},
        {"Controls", 1, "F10"},
        {"Spider Mode", 0, "\"Bloop-O-Matic\" Cannon"},
        {"Features", 2, "\"Edit Puzzles\""},
        {"Records", 0, "user account"},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(std::string(n.topic) + " " + n.words);
        // Only the quoted words have to occur; the wording around them may change without failing
        // this test.
        EXPECT_NE(paragraphText(n.topic, n.paragraph).find(n.words), std::string::npos);
    }
    // An empty line of its own in Controls, and one at the end of Spider Mode.
    EXPECT_EQ(linesOf(paragraphText("Controls", 0).c_str())[2], "");
    // A text that ends in a line break splits into one more, empty piece, which is what back()
    // finds here.
    EXPECT_EQ(linesOf(paragraphText("Spider Mode", 0).c_str()).back(), "");
    // The paragraph holds two headings, each followed by an indented line: headings at 0 and 2,
    // their figures at 1 and 3.
    const std::vector<std::string> bonus = linesOf(paragraphText("Score", 4).c_str());
    EXPECT_EQ(bonus[0], "Completion Bonus:");
    EXPECT_EQ(bonus[2], "Bloop Use Bonus:");
    // rfind with position 0 can match only at the very start, so a result of 0 means that the line
    // begins with the prefix.
    EXPECT_EQ(bonus[1].rfind("    1000 points", 0), 0u) << bonus[1];
    EXPECT_EQ(bonus[3].rfind("    ", 0), 0u) << bonus[3];
    // The hints are items whose continuation lines are indented by two blanks.
    for (uint32_t p = 0; p < 4; ++p) {
        const std::vector<std::string> lines = linesOf(paragraphText("Hints & Tips", p).c_str());
        EXPECT_EQ(lines[0].rfind("* ", 0), 0u) << lines[0];
        for (size_t l = 1; l < lines.size(); ++l) {
            EXPECT_EQ(lines[l].rfind("  ", 0), 0u) << lines[l];
            // The third character must not be a blank, which makes the indent exactly two. Reading
            // index 2 is valid even for a line of two characters, where it yields the terminating
            // null.
            EXPECT_NE(lines[l][2], ' ') << lines[l];
        }
    }
}

TEST(HelpTopics, ScoreTableComesFromTheScoringRules) {
    const std::vector<std::string> bloops = linesOf(paragraphText("Score", 1).c_str());
    const std::vector<std::string> transported = linesOf(paragraphText("Score", 2).c_str());
    const std::vector<std::string> dropped = linesOf(paragraphText("Score", 3).c_str());
    // Nine lines are a heading and eight rows; the loop below indexes up to 8, so a shorter column
    // has to stop the test.
    ASSERT_EQ(bloops.size(), 9u);
    ASSERT_EQ(transported.size(), 9u);
    ASSERT_EQ(dropped.size(), 9u);
    EXPECT_EQ(bloops[0], "Bloops");
    EXPECT_EQ(transported[0], "Transported");
    EXPECT_EQ(dropped[0], "Dropped");
    for (int32_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bloops[n], std::to_string(n));
        // Fewer than a group's worth are never carried off.
        const int32_t carried = n < Board::kMinGroupSize ? 0 : transportScore(n);
        EXPECT_EQ(transported[n], std::to_string(carried));
        EXPECT_EQ(dropped[n], std::to_string(dropScore(n)));
    }
    // The design's figures, which the rules give today.
    EXPECT_EQ(paragraphText("Score", 2), "Transported\n0\n0\n10\n17\n26\n37\n50\n65");
    // The drop figures follow 10 * n * n: 10 for one Bloop, 40 for two, up to 640 for eight.
    EXPECT_EQ(paragraphText("Score", 3), "Dropped\n10\n40\n90\n160\n250\n360\n490\n640");
}

TEST(HelpData, IndexesEveryTitleOverTheTableItIsGiven) {
    const RefPtr<HelpData> data =
        RefPtr<HelpData>::adopt(new HelpData(kHelpTopicCount, helpTopics));
    EXPECT_EQ(data->getCount(), kHelpTopicCount);
    // Equal pointers show that HelpData works on the caller's table and not on a copy, so the
    // table has to outlive it.
    EXPECT_EQ(data->begin(), helpTopics);
    EXPECT_EQ(data->end(), helpTopics + kHelpTopicCount);
    for (const HelpTopic& topic : helpTopics) {
        EXPECT_EQ(data->find(topic.m_title), &topic) << topic.m_title.c_str();
    }
    // Lookup takes whole titles only: the empty string, another case, a trailing blank and the
    // mere beginning of a title all have to give null.
    for (const char* unknown : {"", "bloopland", "Score ", "Hints"}) {
        EXPECT_EQ(data->find(unknown), nullptr) << unknown;
    }
    // A later topic of an equal title takes the name over.
    const HelpTopic twice[] = {{"Same", 0, nullptr, 0, nullptr}, {"Same", 0, nullptr, 0, nullptr}};
    const RefPtr<HelpData> doubled = RefPtr<HelpData>::adopt(new HelpData(2, twice));
    // The two topics have equal contents, so only the address tells which of them was found.
    EXPECT_EQ(doubled->find("Same"), &twice[1]);
}

// ---- layout with the real font and pictures ---------------------------------------------------

struct Box {
    // Edges in layout units, with y growing downwards, so top is the smaller value; what names the
    // line or picture in failure messages.
    float left, top, right, bottom;
    std::string what;
    // The comparisons are strict, so boxes that only touch do not overlap: one ending at x = 100
    // and one starting there are both allowed. Both axes have to intersect for a hit.
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

std::string describe(const Box& b) {
    std::ostringstream out;
    out << "'" << b.what << "' (" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom
        << ")";
    return out.str();
}

// Every line of a label where the renderer puts it: each line moves the
// next down by its own height + 3.
std::vector<Box> lineBoxes(const BWLabel& label, Font* font) {
    std::vector<Box> boxes;
    // Starts from the label's position without subtracting an anchor, unlike controlBox(), so it
    // suits labels anchored at their top left corner.
    float y = label.getPosition().y;
    for (const std::string& line : linesOf(label.getText())) {
        const float height = static_cast<float>(font->getHeight(line.c_str()));
        if (!line.empty()) {
            const float left = label.getPosition().x;
            boxes.push_back({left, y, left + static_cast<float>(font->getWidth(line.c_str())),
                             y + height, line});
        }
        y += height + 3;
    }
    return boxes;
}

Box controlBox(const BWControl& control, const std::string& what) {
    // The anchor is the point inside the control that sits at its position, so subtracting it
    // gives the top left corner: position 400 with an anchor of 50 starts at 350.
    const Vector3 topLeft = control.getPosition() - control.getAnchor();
    return {topLeft.x, topLeft.y, topLeft.x + control.getWidth(), topLeft.y + control.getHeight(),
            what};
}

struct HelpWorld {
    // Builds the window over the real topic table but does not show it; tests that need it on
    // screen call show() themselves.
    HelpWorld() {
        data = RefPtr<HelpData>::adopt(new HelpData(kHelpTopicCount, helpTopics));
        dialog = RefPtr<HelpDialog>::adopt(new HelpDialog(world.app(), data.get()));
    }
    // Lets the dialog go while the data and the application it was built with still exist.
    ~HelpWorld() { dialog = nullptr; }
    // The pictures on display, in table order.
    std::vector<BWImage*> pictures() const {
        // The content mixes labels and images in one list; the cast picks out the images and keeps
        // their order. The pointers are borrowed from that list, so they must not be used after
        // the next showTopic() or hide(), which replace or empty it.
        std::vector<BWImage*> result;
        for (const RefPtr<BWControl>& control : dialog->getContent()) {
            if (BWImage* image = dynamic_cast<BWImage*>(control.get())) {
                result.push_back(image);
            }
        }
        return result;
    }
    std::vector<BWLabel*> paragraphs() const {
        std::vector<BWLabel*> result;
        for (const RefPtr<BWControl>& control : dialog->getContent()) {
            if (BWLabel* label = dynamic_cast<BWLabel*>(control.get())) {
                result.push_back(label);
            }
        }
        return result;
    }

    // Members are destroyed in reverse order, so the world, which owns the application, has to
    // stay the first one declared.
    PackageWorld world;
    RefPtr<HelpData> data;
    RefPtr<HelpDialog> dialog;
};

// Collects one box for each text line and each picture of a topic, then checks every box against
// the borders of the text area and against all the others.
TEST(HelpLayout, EveryLineAndPictureFitsTheTextAreaAndNothingOverlaps) {
    HelpWorld h;
    Font* const font = h.dialog->getTextFont();
    for (const HelpTopic& topic : helpTopics) {
        SCOPED_TRACE(topic.m_title.c_str());
        // The content is built without show(), so the layout can be measured while the window is
        // not on display.
        h.dialog->showTopic(topic.m_title);
        std::vector<Box> boxes;
        for (BWLabel* label : h.paragraphs()) {
            // Lines are taken one by one, not as one block for the label, so a picture may stand
            // beside a short line of a paragraph that has longer ones.
            for (const Box& line : lineBoxes(*label, font)) {
                boxes.push_back(line);
            }
        }
        const std::vector<BWImage*> pictures = h.pictures();
        // Pictures and table records are paired by index below, so a missing picture has to stop
        // the test before the loop.
        ASSERT_EQ(pictures.size(), topic.m_imageCount);
        for (uint32_t i = 0; i < topic.m_imageCount; ++i) {
            boxes.push_back(controlBox(*pictures[i], topic.m_images[i].m_path.c_str()));
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            EXPECT_GE(b.left, HelpDialog::kTextLeft) << describe(b);
            EXPECT_LE(b.right, HelpDialog::kTextRight) << describe(b);
            EXPECT_GE(b.top, HelpDialog::kTextTop) << describe(b);
            EXPECT_LE(b.bottom, 590.0f) << describe(b);
            // Starting at i + 1 tests each pair once and never a box against itself: three boxes
            // give 0-1, 0-2 and 1-2.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(b.overlaps(boxes[j])) << describe(b) << " and " << describe(boxes[j]);
            }
        }
    }
    // The design's widest line, which sets the width of the text area.
    EXPECT_EQ(font->getWidth("You score points during a game according to the following table:"),
              520);
}

TEST(HelpLayout, TopicListAndTitleSitWhereTheFrameWantsThem) {
    HelpWorld h;
    h.dialog->show();
    const std::vector<RefPtr<BWLabel>>& labels = h.dialog->getTopicLabels();
    // The loop uses one index for the labels and for helpTopics, so the counts have to agree
    // first.
    ASSERT_EQ(labels.size(), kHelpTopicCount);
    const Box close = controlBox(*h.dialog->getCloseButton(), "Close Help");
    Font* const font = h.dialog->getListFont();
    // A title's picture starts at its tallest letter: its baseline lies that
    // letter's ascent below the label's top (units are pixels at 800 x 600).
    const auto baselineOf = [font](const BWLabel& label) {
        return label.getPosition().y + static_cast<float>(font->getAscent(label.getText()));
    };
    // The distance between the first two baselines sets the step for the whole list. Tops cannot
    // serve for this, because they differ with the tallest letter of each title.
    const float step = baselineOf(*labels[1]) - baselineOf(*labels[0]);
    EXPECT_EQ(controlBox(*labels[0], "first").top, 130.0f);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Box b = controlBox(*labels[i], labels[i]->getText().c_str());
        SCOPED_TRACE(b.what);
        EXPECT_EQ(b.what, helpTopics[i].m_title.c_str());
        EXPECT_EQ(b.left, 60.0f);
        EXPECT_LT(b.right, 200.0f);
        // The list must end above the "Close Help" button; a further topic that pushes the last
        // label past it fails here.
        EXPECT_LE(b.bottom, close.top);
        EXPECT_TRUE(sameColour(labels[i]->getCurrentColour(), kYellow));
        // Evenly spaced, whatever ascenders and descenders each title has,
        // and 15 units of air below the tallest title's descenders.
        EXPECT_EQ(baselineOf(*labels[i]), baselineOf(*labels[0]) + step * static_cast<float>(i));
        if (i > 0) {
            const Box above = controlBox(*labels[i - 1], "above");
            // A lower bound and not an equality: the gap between two boxes grows when the upper
            // title has no descenders or the lower one only short letters.
            EXPECT_GE(b.top - above.bottom, 15.0f);
        }
    }
    EXPECT_EQ(close.left, 60.0f);
    EXPECT_EQ(close.top, 510.0f);
    // The title: yellow, centred on x = 400, its bottom 15 units above the text.
    const Box title = controlBox(*h.dialog->getTitleLabel(), "title");
    EXPECT_EQ(h.dialog->getTitleLabel()->getText(), String("Bloopland"));
    EXPECT_TRUE(sameColour(h.dialog->getTitleLabel()->getCurrentColour(), kYellow));
    // The half unit of tolerance leaves room for a title whose width does not halve to a whole
    // number.
    EXPECT_NEAR((title.left + title.right) / 2, 400.0f, 0.5f);
    EXPECT_EQ(title.bottom, 115.0f);
    // A topic label turns green under the pointer and yellow again after.
    const Box first = controlBox(*labels[2], "Danger");
    // Three units in from the corner, so the pointer is still inside the label after the
    // conversion to whole numbers.
    h.world.move(static_cast<int>(first.left) + 3, static_cast<int>(first.top) + 3);
    EXPECT_TRUE(sameColour(labels[2]->getCurrentColour(), kGreen));
    // Position (5, 5) lies outside every topic label, since they start at x = 60.
    h.world.move(5, 5);
    EXPECT_TRUE(sameColour(labels[2]->getCurrentColour(), kYellow));
    h.dialog->hide();
}

TEST(HelpLayout, EveryPictureShipsDecodesAndHasTheSizeTheLayoutAssumes) {
    HelpWorld h;
    std::set<std::string> seen;
    for (const HelpTopic& topic : helpTopics) {
        h.dialog->showTopic(topic.m_title);
        const std::vector<BWImage*> pictures = h.pictures();
        ASSERT_EQ(pictures.size(), topic.m_imageCount) << topic.m_title.c_str();
        AssetGroup* const group = h.dialog->getPictureGroup();
        ASSERT_NE(group, nullptr);
        for (uint32_t i = 0; i < topic.m_imageCount; ++i) {
            const HelpImage& record = topic.m_images[i];
            const std::string path = record.m_path.c_str();
            SCOPED_TRACE(path);
            seen.insert(path);
            // The picture is fetched through the asset manager by path and id, so the test sees
            // the decoded image and not only the control. It has to be there as soon as
            // showTopic() returns.
            const int id = h.world.app()->getAssetManager()->getAssetId(record.m_path);
            Image* const image = h.world.app()->getAssetManager()->getImage(id);
            ASSERT_NE(image, nullptr);
            // The comparison is between a C string and a std::string, so it goes by content. An
            // unlisted path gives end(), which the assertion stops before it is dereferenced.
            const auto size = std::find_if(std::begin(kPictureSizes), std::end(kPictureSizes),
                                           [&](const PictureSize& s) { return s.path == path; });
            ASSERT_NE(size, std::end(kPictureSizes));
            EXPECT_EQ(image->getWidth(), size->w);
            EXPECT_EQ(image->getHeight(), size->h);
            // Drawn at exactly that size: never stretched.
            EXPECT_EQ(pictures[i]->getWidth(), static_cast<float>(size->w));
            EXPECT_EQ(pictures[i]->getHeight(), static_cast<float>(size->h));
        }
    }
    // Each path met was found in the table, so equal counts mean that no listed picture is left
    // unused.
    EXPECT_EQ(seen.size(), std::size(kPictureSizes));
}

// ---- behaviour ---------------------------------------------------------------------------------

std::vector<std::string> contentTexts(const HelpWorld& h) {
    // The texts come in display order, so an index here is the paragraph's index in its topic.
    std::vector<std::string> texts;
    for (BWLabel* label : h.paragraphs()) {
        texts.push_back(label->getText().c_str());
    }
    return texts;
}

TEST(HelpDialog, ShowsTheFirstTopicEachTimeAndASecondShowChangesNothing) {
    HelpWorld h;
    SDLApplication* const app = h.world.app();
    // The handler counts before the first show are the reference: one more of each while shown,
    // and exactly these again after hide().
    const int32_t draws = app->getDrawHandlerCount();
    const int32_t inputs = app->getInputHandlerCount();
    EXPECT_FALSE(h.dialog->isShown());
    EXPECT_TRUE(h.dialog->getContent().empty());

    // The first two shows go through the menu command, so the test covers the handler as well as
    // the dialog.
    const RefPtr<ShowHelpDialogMenuHandler> command =
        RefPtr<ShowHelpDialogMenuHandler>::adopt(new ShowHelpDialogMenuHandler(h.dialog.get()));
    command->selected(app);
    ASSERT_TRUE(h.dialog->isShown());
    EXPECT_EQ(app->getDrawHandlerCount(), draws + 1);
    EXPECT_EQ(app->getInputHandlerCount(), inputs + 1);
    EXPECT_EQ(h.dialog->getTitleLabel()->getText(), String("Bloopland"));
    EXPECT_EQ(h.paragraphs().size(), 5u);
    EXPECT_EQ(h.pictures().size(), 2u);
    // The copy holds references to the old controls, so none of their addresses can be reused.
    // Equal pointers later therefore mean that the very same controls are still in place.
    const std::vector<RefPtr<BWControl>> before = h.dialog->getContent();
    AssetGroup* const group = h.dialog->getPictureGroup();

    command->selected(app);
    EXPECT_EQ(app->getDrawHandlerCount(), draws + 1);
    EXPECT_EQ(app->getInputHandlerCount(), inputs + 1);
    EXPECT_EQ(h.dialog->getContent(), before);
    EXPECT_EQ(h.dialog->getPictureGroup(), group);

    // Leaves the first topic before hiding; otherwise the show further down could not prove that
    // the window starts at "Bloopland" again and does not resume where it was.
    h.dialog->showTopic("Controls");
    h.dialog->hide();
    EXPECT_FALSE(h.dialog->isShown());
    EXPECT_EQ(app->getDrawHandlerCount(), draws);
    EXPECT_EQ(app->getInputHandlerCount(), inputs);
    EXPECT_TRUE(h.dialog->getContent().empty());
    EXPECT_EQ(h.dialog->getPictureGroup(), nullptr);
    h.dialog->hide();
    EXPECT_EQ(app->getDrawHandlerCount(), draws) << "a second hide takes nothing more off";

    h.dialog->show();
    EXPECT_EQ(h.dialog->getTitleLabel()->getText(), String("Bloopland"));
    EXPECT_EQ(contentTexts(h)[1], "Your goal is to free all of the Bloops.");
    // The help leaves the mouse capture alone.
    EXPECT_EQ(h.world.platform().count("hideCursor"), 0);
    EXPECT_EQ(h.world.platform().count("showCursor"), 0);
    h.dialog->hide();
}

TEST(HelpDialog, AClickedTopicReplacesTheContentAndItsPictures) {
    HelpWorld h;
    AssetManager* const assets = h.world.app()->getAssetManager();
    h.dialog->show();
    const int transport = assets->getAssetId("Images/help/transport.png");
    const int cannon = assets->getAssetId("Images/help/cannon.png");
    EXPECT_NE(assets->getImage(transport), nullptr);
    // Only the shown topic's pictures are loaded, so the picture of "Controls" has an id but no
    // image yet.
    EXPECT_EQ(assets->getImage(cannon), nullptr);

    // Clears the count from show(), so any redraw counted afterwards comes from the click.
    h.world.resetRedraws();
    h.world.clickOn(*h.dialog->getTopicLabels()[1]);
    EXPECT_EQ(h.dialog->getTitleLabel()->getText(), String("Controls"));
    EXPECT_EQ(h.paragraphs().size(), 2u);
    EXPECT_EQ(h.pictures().size(), 1u);
    EXPECT_GT(h.world.redraws(), 0);
    // The previous topic's pictures are gone; only this topic's are held.
    EXPECT_EQ(assets->getImage(transport), nullptr);
    EXPECT_NE(assets->getImage(cannon), nullptr);

    // The topic on display, clicked again, is built anew.
    const std::vector<RefPtr<BWControl>> before = h.dialog->getContent();
    h.world.resetRedraws();
    h.world.clickOn(*h.dialog->getTopicLabels()[1]);
    EXPECT_EQ(h.dialog->getContent().size(), before.size());
    // The old controls are still held by before, so a different pointer proves that a new control
    // was built and not that an address was reused.
    EXPECT_NE(h.dialog->getContent()[0], before[0]);
    EXPECT_GT(h.world.redraws(), 0);
    EXPECT_NE(assets->getImage(cannon), nullptr);

    // "Close Help" takes the window and its pictures away.
    h.world.clickOn(*h.dialog->getCloseButton());
    EXPECT_FALSE(h.dialog->isShown());
    // Closing frees the images too, not only the controls that displayed them.
    EXPECT_EQ(assets->getImage(cannon), nullptr);
}

// Fails the test and ends the process when the body has not finished in time,
// so a wait that never returns shows as a failure rather than a hang.
void withinSeconds(int seconds, const std::function<void()>& body) {
    // The watchdog captures these locals by reference, which is valid because the function joins
    // the thread before it returns.
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(lock);
        // The predicate covers both early cases: a spurious wake-up goes on waiting, and a body
        // that finished before the wait began returns at once although its notification was
        // missed. False means that the time ran out with finished still unset.
        if (!done.wait_for(hold, std::chrono::seconds(seconds), [&] { return finished; })) {
            std::fprintf(stderr, "did not finish within %d s\n", seconds);
            // The body runs on the calling thread, which may be blocked for good, so the only way
            // out is to end the whole process.
            std::abort();
        }
    });
    body();
    {
        // The flag is set under the mutex so that the watchdog cannot check it and then miss the
        // change before it sleeps. The lock is released before notify_one(), so the woken thread
        // can take it straight away.
        std::lock_guard<std::mutex> hold(lock);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
}

TEST(HelpDialog, ATopicWithoutPicturesStillLoadsAnEmptyGroupAndFreesTheLastOne) {
    HelpWorld h;
    AssetManager* const assets = h.world.app()->getAssetManager();
    h.dialog->show();
    const int transport = assets->getAssetId("Images/help/transport.png");
    // "Score" has no pictures, so its group is empty, and waiting for a load in which no asset
    // ever arrives might never end; hence the time limit.
    withinSeconds(10, [&] { h.dialog->showTopic("Score"); });
    AssetGroup* const group = h.dialog->getPictureGroup();
    ASSERT_NE(group, nullptr);
    // An empty group counts as loaded, and the dialog holds one rather than null, so code that
    // reads getPictureGroup() works alike for topics with and without pictures.
    EXPECT_TRUE(group->isLoaded());
    EXPECT_EQ(group->size(), 0u);
    EXPECT_TRUE(h.pictures().empty());
    EXPECT_EQ(h.paragraphs().size(), 5u);
    EXPECT_EQ(assets->getImage(transport), nullptr);
    h.dialog->hide();
}

TEST(HelpDialog, AnUnknownTitleEmptiesTheContentAndKeepsTheTitle) {
    HelpWorld h;
    h.dialog->show();
    // Moves to a topic other than the first, so the title check below can tell a kept title from
    // one reset to "Bloopland".
    h.dialog->showTopic("Danger");
    h.dialog->showTopic("No Such Topic");
    EXPECT_EQ(h.dialog->getTitleLabel()->getText(), String("Danger"));
    EXPECT_TRUE(h.dialog->getContent().empty());
    h.dialog->hide();
}

TEST(HelpDialog, WhileShownNothingBehindHearsKeysOrTheMouse) {
    HelpWorld h;
    SDLApplication* const app = h.world.app();
    Log log;
    const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
    // Registered before show(), so the dialog's own handler joins the list after this one and has
    // to keep the input from it.
    app->addInputHandler(behind.get());
    h.dialog->show();
    h.world.move(700, 560);
    h.world.click();
    h.world.key(SDLK_SPACE);
    h.world.key(SDLK_ESCAPE);
    // The message is only evaluated when the expectation fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    h.dialog->hide();
    // Counterpart to the check above: once the window is hidden the same key gets through, which
    // proves that the handler was registered and working all along.
    h.world.key(SDLK_SPACE);
    EXPECT_FALSE(log.empty());
    // The application belongs to h, which outlives log, so the handler that writes to log has to
    // be taken off the list first.
    app->removeInputHandler(behind.get());
}

TEST(HelpDialog, DestroyedWhileShownItLeavesTheLists) {
    HelpWorld h;
    SDLApplication* const app = h.world.app();
    const int32_t draws = app->getDrawHandlerCount();
    h.dialog->show();
    // Drops the reference without hide(), so the removal from the draw list has to come from the
    // dialog's own destruction.
    h.dialog = nullptr;
    EXPECT_EQ(app->getDrawHandlerCount(), draws);
}

// With the trace on, a show writes the centre of every topic label and of
// the button in window pixels.
TEST(HelpTrace, ShowWritesTheTopicsAndTheButton) {
    // Set up before the world, so that it is already capturing when the world starts; what the
    // start-up wrote is then emptied before show().
    TraceCapture trace;
    HelpWorld h;
    // The world's first picture is traced too.
    trace.take();
    h.dialog->show();
    const std::vector<std::string> lines = trace.take();
    std::vector<std::string> expected;
    Graphics* const graphics = h.world.app()->getGraphics();
    // Rebuilds a trace line as kind, x, y and title. Layout units become window pixels by dividing
    // by the scale and adding the viewport offset, then cutting off the fraction: a box from 60 to
    // 140 has its centre at 100, which gives 220 with a scale of 0.5 and an offset of 20.
    const auto centre = [graphics](const BWControl& c, const char* kind, const String& title) {
        const Box b = controlBox(c, "");
        const float s = graphics->getScale();
        const Vector3 offset = graphics->getViewportOffset();
        return std::string(kind) + " " +
               std::to_string(static_cast<int>((b.left + b.right) / 2 / s + offset.x)) + " " +
               std::to_string(static_cast<int>((b.top + b.bottom) / 2 / s + offset.y)) + " " +
               title.c_str();
    };
    for (const RefPtr<BWLabel>& label : h.dialog->getTopicLabels()) {
        expected.push_back(centre(*label, "topic", label->getText()));
    }
    // The button comes last, after all topics; the comparison below checks the order of the lines
    // as well as their text.
    expected.push_back(centre(*h.dialog->getCloseButton(), "button", "Close Help"));
    EXPECT_EQ(lines, expected);
    // Eleven topics and the button make twelve lines, so a new topic has to raise this number.
    EXPECT_EQ(lines.size(), 12u);
    // "Hints & Tips" is twelve characters long and the fifth topic, hence index 4. Its blanks and
    // ampersand have to reach the trace unchanged.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 12), "Hints & Tips");
    h.dialog->hide();
}

} // namespace

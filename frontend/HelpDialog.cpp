/*
 * Lays out the help window and swaps its content. The constructor builds the frame once and gives
 * each topic title a click handler; a click leads to showTopic, which looks the title up in the
 * help data, builds labels for the paragraphs and then pictures from a newly loaded asset group.
 * What belongs to a topic goes both on the panel and into m_content, the list clearContent uses to
 * take it off again. beforeJoin calls showTopic for the first topic, and afterLeave releases
 * content and pictures.
 */
#include "frontend/HelpDialog.h"

#include "app/Application.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "ui/BWEventHandler.h"
#include "ui/BWImage.h"
#include "ui/ProgramTrace.h"
#include "ui/TextLine.h"

namespace {

const Vector3 kBackgroundPosition(50, 50, 0);
constexpr float kBackgroundWidth = 750;
constexpr float kBackgroundHeight = 550;
constexpr float kListLeft = 60;
constexpr float kListTop = 130;
constexpr float kListGap = 15;
// Midway between the list's left edge and the content's right edge.
constexpr float kTitleCentre = 400;
constexpr float kTitleBottom = 115;
const Vector3 kClosePosition(60, 510, 0);
constexpr int kListFontSize = 16;
constexpr int kTextFontSize = 14;
constexpr int kTitleFontSize = 24;
const Color kGreen(0, 1, 0, 1);

// The window's modal panel; the menu bars grey what would start a game under
// it.
class HelpPanel : public BWPanel {
public:
    bool isDialog() const override { return true; }
};

class TopicSwitcher : public BWEventHandler {
public:
    TopicSwitcher(HelpDialog* dialog, const String& title) : m_dialog(dialog), m_title(title) {}
    void onClick(Application* app, int) override {
        m_dialog->showTopic(m_title);
        app->requestRedraw();
    }

private:
    // A plain pointer: the dialog holds the panel, whose label holds this handler, and a counted
    // reference back would close a cycle that is never freed.
    HelpDialog* m_dialog;
    String m_title;
};

class CloseHelpHandler : public BWEventHandler {
public:
    explicit CloseHelpHandler(HelpDialog* dialog) : m_dialog(dialog) {}
    void onClick(Application*, int) override { m_dialog->hide(); }

private:
    HelpDialog* m_dialog;
};

void traceCentre(Graphics* graphics, const char* kind, const BWControl& control,
                 const String& title) {
    // The position is where the control's anchor lies, so the anchor comes off to give the corner.
    // A button at (60, 510) with a zero anchor, 100 by 30, has its centre at (110, 525).
    const Vector3 topLeft = control.getPosition() - control.getAnchor();
    ProgramTrace::writePlace(kind, graphics, topLeft.x + control.getWidth() / 2,
                             topLeft.y + control.getHeight() / 2, title);
}

} // namespace

HelpDialog::HelpDialog(Application* app, HelpData* data) : PanelHolder(app), m_data(data) {
    m_panel = RefPtr<BWPanel>::adopt(new HelpPanel());
    m_panel->setModal(true);
    Graphics* const graphics = app->getGraphics();
    m_listFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kListFontSize));
    m_textFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kTextFontSize));

    // Every bar makes its window, over whatever theme the screen has (a
    // test's may lack the picture).
    Theme* const theme = app->getTheme();
    if (Image* const picture = themeImage(theme, kImageDialogBackdrop)) {
        const RefPtr<BWImage> background = RefPtr<BWImage>::adopt(new BWImage(picture));
        background->setPosition(kBackgroundPosition);
        background->setSize(kBackgroundWidth, kBackgroundHeight);
        m_panel->addControl(background.get());
    }

    const RefPtr<Font> titleFont =
        RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kTitleFontSize));
    m_titleLabel = RefPtr<BWLabel>::adopt(new BWLabel());
    m_titleLabel->setFont(titleFont.get());
    m_titleLabel->setColor(kYellow);
    m_panel->addControl(m_titleLabel.get());

    // One line's room apart, whatever letters each title has: a title's own
    // height grows with its descenders and its picture starts at its tallest
    // letter, and the list looked unevenly spaced.
    const float step = static_cast<float>(TextLine::lineHeight(m_listFont.get())) + kListGap;
    float y = kListTop;
    for (const HelpTopic& topic : *m_data) {
        const RefPtr<BWLabel> label =
            RefPtr<BWLabel>::adopt(new BWLabel(m_listFont.get(), kYellow, topic.m_title));
        // The drop shifts this label alone; y moves on by the plain step, so the drops do not add
        // up down the list.
        const float drop = static_cast<float>(TextLine::dropOf(m_listFont.get(), topic.m_title));
        label->setPosition(Vector3(kListLeft, y + drop, 0));
        label->addEventHandler(
            RefPtr<BWEventHandler>::adopt(new TopicSwitcher(this, topic.m_title)).get());
        label->setHoverColor(kGreen);
        m_panel->addControl(label.get());
        m_topicLabels.push_back(label);
        y += step;
    }

    m_closeButton = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), m_textFont.get()));
    m_closeButton->setText("Close Help");
    m_closeButton->addEventHandler(RefPtr<BWEventHandler>::adopt(new CloseHelpHandler(this)).get());
    m_closeButton->setPosition(kClosePosition);
    m_panel->addControl(m_closeButton.get());
    setPanel(m_panel.get());
}

HelpDialog::~HelpDialog() {
    // Hidden here and not left to the base: by the time ~PanelHolder runs, this class's afterLeave
    // can no longer be called.
    hide();
    // A topic may have been shown without the window (a gallery, a test).
    m_pictures.reset();
}

void HelpDialog::beforeJoin() {
    // An empty table has no first topic to read.
    if (m_data->getCount() > 0) {
        showTopic(m_data->begin()->m_title);
    }
}

void HelpDialog::afterLeave() {
    m_pictures.reset();
    clearContent();
}

void HelpDialog::showTopic(const String& title) {
    clearContent();
    const HelpTopic* const topic = m_data->find(title);
    if (topic == nullptr) {
        return;
    }
    m_titleLabel->setText(topic->m_title);
    // Placed anew for each topic, as the label's size follows its text: 120 by 30 goes to (340,
    // 85).
    m_titleLabel->setPosition(Vector3(kTitleCentre - m_titleLabel->getWidth() / 2,
                                      kTitleBottom - m_titleLabel->getHeight(), 0));
    // Positions in the topic tables count from this corner: (5, 50) lands at (215, 180).
    const Vector3 origin(kTextLeft, kTextTop, 0);
    for (uint32_t i = 0; i < topic->m_paragraphCount; ++i) {
        const HelpParagraph& paragraph = topic->m_paragraphs[i];
        const RefPtr<BWLabel> label = RefPtr<BWLabel>::adopt(
            new BWLabel(m_textFont.get(), paragraph.m_colour, paragraph.m_text));
        label->setPosition(origin + paragraph.m_position);
        label->setLinePitch(paragraph.m_linePitch);
        m_content.push_back(label);
        m_panel->addControl(label.get());
    }

    // Without an asset manager (a test's world) the topic has no pictures.
    AssetManager* const assets = m_app->getAssetManager();
    if (assets == nullptr) {
        return;
    }
    // The old topic's pictures go once the new ones are in, so that those they share stay.
    AssetGroupPtr previous = std::move(m_pictures);
    m_pictures.reset(assets->newGroup());
    std::vector<int> ids;
    for (uint32_t i = 0; i < topic->m_imageCount; ++i) {
        // One id for each image, in table order, so that ids[i] and m_images[i] below are the same
        // picture.
        ids.push_back(m_pictures->add(topic->m_images[i].m_path, false));
    }
    assets->loadGroupAsync(m_pictures.get(), nullptr);
    // The call above only starts the load; the images are fetched by id once it has finished.
    assets->waitForGroup(m_pictures.get());
    previous.reset();
    for (uint32_t i = 0; i < topic->m_imageCount; ++i) {
        const HelpImage& record = topic->m_images[i];
        Image* const image = assets->getImage(ids[i]);
        // A picture that gives no image is skipped; the text and the other pictures still show.
        if (image == nullptr) {
            continue;
        }
        const RefPtr<BWImage> picture = RefPtr<BWImage>::adopt(new BWImage(image));
        picture->setPosition(origin + record.m_position);
        // 0 by 0 leaves the size to BWImage. One nonzero side is enough to set both, so a fixed
        // size needs both in the table.
        if (record.m_width != 0 || record.m_height != 0) {
            picture->setSize(record.m_width, record.m_height);
        }
        m_content.push_back(picture);
        m_panel->addControl(picture.get());
    }
}

void HelpDialog::clearContent() {
    // Off the panel before the list is cleared, since the list is what tells the topic's controls
    // from the frame's.
    for (const RefPtr<BWControl>& control : m_content) {
        m_panel->removeControl(control.get());
    }
    m_content.clear();
}

void HelpDialog::traceShown() {
    if (!ProgramTrace::enabled()) {
        return;
    }
    Graphics* const graphics = m_app->getGraphics();
    for (const RefPtr<BWLabel>& label : m_topicLabels) {
        traceCentre(graphics, "topic", *label, label->getText());
    }
    traceCentre(graphics, "button", *m_closeButton, m_closeButton->getText());
}

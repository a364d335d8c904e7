#pragma once
// The modal help window: the topic titles in a column on the left, and on the
// right the paragraphs and pictures of the chosen topic under its title. The
// frame (background, title label, topic list, "Close Help") is built once;
// choosing a topic rebuilds only the content, loading that topic's pictures
// and then letting the previous topic's go, so at most two topics' pictures
// are in memory, and only during a switch. Every show starts at the first
// topic; a hidden window keeps only its frame and fonts.
//
// Logical 800 x 600 units. The menu bar that made it owns it (through its
// Show command); the application and the help data are not owned by it
// beyond one counted reference to the data. Main thread only.

#include <cstdint>
#include <vector>

#include "assets/AssetGroup.h"
#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "frontend/HelpData.h"
#include "graphics/Font.h"
#include "ui/BWButton.h"
#include "ui/BWControl.h"
#include "ui/BWLabel.h"
#include "ui/BWPanel.h"
#include "ui/PanelHolder.h"

class Application;

class HelpDialog : public RefCounter, public PanelHolder {
public:
    // The top-left corner of the content area and its right edge.
    static constexpr float kTextLeft = 210;
    static constexpr float kTextTop = 130;
    static constexpr float kTextRight = 740;

    // Builds the window without showing it.
    HelpDialog(Application* app, HelpData* data);
    ~HelpDialog() override;
    HelpDialog(const HelpDialog&) = delete;
    HelpDialog& operator=(const HelpDialog&) = delete;

    // Replaces the content by the topic of that title; blocks until its
    // pictures are loaded. An unknown title leaves the content empty and the
    // title as it was.
    void showTopic(const String& title);

    BWPanel* getPanel() const { return m_panel.get(); }
    BWLabel* getTitleLabel() const { return m_titleLabel.get(); }
    // The labels and pictures of the topic on display, paragraphs first.
    const std::vector<RefPtr<BWControl>>& getContent() const { return m_content; }
    // The topic list, in table order.
    const std::vector<RefPtr<BWLabel>>& getTopicLabels() const { return m_topicLabels; }
    BWButton* getCloseButton() const { return m_closeButton.get(); }
    // The pictures of the topic on display; null while none is loaded.
    AssetGroup* getPictureGroup() const { return m_pictures.get(); }
    Font* getTextFont() const { return m_textFont.get(); }
    Font* getListFont() const { return m_listFont.get(); }

private:
    // Every show starts at the first topic; the mouse capture is left alone.
    void beforeJoin() override;
    // The topic's labels and pictures go.
    void afterLeave() override;
    // The "topic" and "button" lines of the program trace, in window pixels.
    void traceShown() override;
    void clearContent();

    RefPtr<HelpData> m_data;
    RefPtr<BWPanel> m_panel;
    AssetGroupPtr m_pictures;
    RefPtr<BWLabel> m_titleLabel;
    std::vector<RefPtr<BWControl>> m_content;
    RefPtr<Font> m_listFont;
    RefPtr<Font> m_textFont;
    std::vector<RefPtr<BWLabel>> m_topicLabels;
    RefPtr<BWButton> m_closeButton;
};

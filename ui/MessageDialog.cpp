/*
 * Shows a titled text with one or two buttons and settles when that box dies. Each button carries
 * a hide handler from the constructor; showMessage then adds the caller's handler and a cleanup
 * handler that deletes the box, and records the box in g_openBoxes. The destructor strikes the box
 * from that list, so a click, closeBoxesOf and closeOpenBoxes can each end it without the others
 * meeting a dead pointer.
 */
#include "ui/MessageDialog.h"

#include "app/Application.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"

#include <algorithm>
#include <vector>

namespace {

// Spacing of the box's contents, in content units.
constexpr int kGap = 5;

class HideHandler : public BWEventHandler {
public:
    explicit HideHandler(MessageDialog* box) : m_box(box) {}
    void onClick(Application*, int) override { m_box->hide(); }

private:
    MessageDialog* m_box;
};

// Owns its box from the moment showMessage attaches it.
class CleanupHandler : public BWEventHandler {
public:
    explicit CleanupHandler(MessageDialog* box) : m_box(box) {}
    void onClick(Application*, int) override {
        // The pointer is copied and cleared first because the delete may release the last
        // references to this handler, so no member may be touched afterwards.
        MessageDialog* box = m_box;
        m_box = nullptr;
        delete box;
    }
    // The box went another way; a late click must not delete it again.
    void forget() { m_box = nullptr; }

private:
    MessageDialog* m_box;
};

// The boxes showMessage made that are still open, with the handler that owns each.
struct OpenBox {
    MessageDialog* m_box;
    RefPtr<CleanupHandler> m_cleanup;
    const void* m_owner;
};
std::vector<OpenBox> g_openBoxes;

} // namespace

MessageDialog::MessageDialog(Application* app, const String& title, const String& text, int flags)
    : PanelHolder(app) {
    // Flags of 4 alone become 5, giving a single "Yes" button.
    if ((flags & (kFirstButton | kSecondButton)) == 0) {
        flags |= kFirstButton;
    }
    Graphics* graphics = app->getGraphics();
    m_dialog = RefPtr<BWDialog>::adopt(new BWDialog(app->getTheme(), graphics));
    const RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 12));
    const RefPtr<BWLabel> label = RefPtr<BWLabel>::adopt(new BWLabel(font.get(), kBlack, text));
    const int lh = static_cast<int>(label->getHeight());
    const RefPtr<HideHandler> hide = RefPtr<HideHandler>::adopt(new HideHandler(this));
    const bool yesNo = (flags & kYesNo) != 0;
    int x = 0;
    // Captures x by reference, so each button moves the next: a first one 60 wide leaves x at 65.
    // The label starts at y 5, so lh + 10 keeps 5 units between text and buttons.
    const auto makeButton = [&](const char* wording, int role) {
        RefPtr<BWButton> button =
            RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
        button->setText(wording);
        button->setPosition(Vector3(static_cast<float>(x), static_cast<float>(lh + 10), 0));
        m_dialog->addButton(button.get(), role);
        button->addEventHandler(hide.get());
        x = static_cast<int>(static_cast<float>(x) + button->getWidth() + kGap);
        return button;
    };
    if ((flags & kFirstButton) != 0) {
        m_firstButton = makeButton(yesNo ? "Yes" : "Ok", BWDialog::kRoleDefault);
    }
    if ((flags & kSecondButton) != 0) {
        m_secondButton = makeButton(yesNo ? "No" : "Cancel", BWDialog::kRoleCancel);
    }
    // Here x is the row's width including one trailing gap; two buttons of 60 give 130, so a label
    // 100 wide starts at 15.
    label->setPosition(
        Vector3(static_cast<float>(x / 2) - label->getWidth() / 2, static_cast<float>(kGap), 0));
    m_dialog->addControl(label.get());
    m_dialog->setTitle(title);
    setPanel(m_dialog.get());
}

MessageDialog::~MessageDialog() {
    for (auto it = g_openBoxes.begin(); it != g_openBoxes.end(); ++it) {
        if (it->m_box == this) {
            it->m_cleanup->forget();
            g_openBoxes.erase(it);
            break;
        }
    }
    // Hidden here, while the panel still exists and this class's afterLeave can still run; after
    // takeOffLists it does nothing.
    hide();
    m_secondButton = nullptr;
    m_firstButton = nullptr;
    m_dialog = nullptr;
}

void MessageDialog::afterJoin() {
    m_app->captureMouse(false);
}

void MessageDialog::afterLeave() {
    m_app->captureMouse(true);
}

void MessageDialog::showMessage(Application* app, const String& title, const String& text,
                                int flags, BWEventHandler* firstHandler,
                                BWEventHandler* secondHandler, const void* owner) {
    MessageDialog* box = new MessageDialog(app, title, text, flags);
    if (firstHandler != nullptr && box->m_firstButton) {
        box->m_firstButton->addEventHandler(firstHandler);
    }
    if (secondHandler != nullptr && box->m_secondButton) {
        box->m_secondButton->addEventHandler(secondHandler);
    }
    // Added after the hide handler and the caller's, because the box must outlive both.
    const RefPtr<CleanupHandler> cleanup = RefPtr<CleanupHandler>::adopt(new CleanupHandler(box));
    if (box->m_firstButton) {
        box->m_firstButton->addEventHandler(cleanup.get());
    }
    if (box->m_secondButton) {
        box->m_secondButton->addEventHandler(cleanup.get());
    }
    g_openBoxes.push_back(OpenBox{box, cleanup, owner});
    box->show();
}

void MessageDialog::closeOpenBoxes(Application* app) {
    // One at a time, looked up afresh: a handler released with one box may close another.
    for (;;) {
        const auto open = std::find_if(g_openBoxes.begin(), g_openBoxes.end(),
                                       [app](const OpenBox& o) { return o.m_box->m_app == app; });
        if (open == g_openBoxes.end()) {
            return;
        }
        MessageDialog* const box = open->m_box;
        // Clears the shown state, so the destructor's hide returns early and the pointer is not
        // captured again.
        box->takeOffLists();
        // Its destructor takes it off the list.
        delete box;
    }
}

void MessageDialog::closeBoxesOf(const void* owner) {
    // Null marks boxes without an owner, so matching it would close all of those.
    if (owner == nullptr) {
        return;
    }
    for (;;) {
        // Searched anew each round, since the delete erases the entry and invalidates the
        // iterator.
        const auto open = std::find_if(g_openBoxes.begin(), g_openBoxes.end(),
                                       [owner](const OpenBox& o) { return o.m_owner == owner; });
        if (open == g_openBoxes.end()) {
            return;
        }
        // Its destructor hides it and takes it off the list.
        delete open->m_box;
    }
}

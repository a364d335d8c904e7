#pragma once

// A Platform that does nothing to any window and writes down what it was
// asked, one line per call ("title Bloopland", "hideCursor", "warp 400 277",
// "position 100 40", "aspect 1040 780", ...). The window position and the
// full-screen size it answers are set by the test.

#include <string>
#include <vector>

#include "platform/Platform.h"

class FakePlatform : public Platform {
public:
    void setTitle(const String& title) override;
    void hideApplication() override;
    void hideOtherApplications() override;
    void hideCursor() override;
    void showCursor() override;
    void warpMouse(int x, int y) override;
    void getWindowPosition(int& x, int& y) override;
    void setWindowPosition(int x, int y) override;
    // What setReportedSize and setUsableArea gave; false before.
    bool getWindowSize(int& width, int& height) override;
    bool getUsableArea(int& x, int& y, int& width, int& height) override;
    void enterFullScreen(int& width, int& height) override;
    void showFullScreen() override;
    void leaveFullScreen() override;
    void setContentAspectRatio(int width, int height) override;
    void showMessageBox(const String& title, const String& text) override;
    String getClipboardText() override { return clipboard; }
    // Recorded as "openUrl URL".
    void openUrl(const String& url) override;
    // Panels are the fake's own (the test finishes them) unless cleared, when
    // the application's in-window chooser is used.
    bool hasFilePanels() const override { return filePanels; }
    bool filePanels = true;
    void openFileDialog(const String& message, const String& types, FileDialogCompletion completion,
                        void* context) override;
    void saveFileDialog(const String& message, const String& type, FileDialogCompletion completion,
                        void* context) override;

    // Calls since the last clear, oldest first.
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    int count(const std::string& call) const;
    // Calls whose text starts with prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

    void setReportedPosition(int x, int y) {
        m_x = x;
        m_y = y;
    }
    void setReportedSize(int width, int height) {
        m_haveSize = true;
        m_width = width;
        m_height = height;
    }
    void setUsableArea(int x, int y, int width, int height) {
        m_haveUsable = true;
        m_usableX = x;
        m_usableY = y;
        m_usableWidth = width;
        m_usableHeight = height;
    }
    void setScreenSize(int width, int height) {
        m_screenWidth = width;
        m_screenHeight = height;
    }

    // What getClipboardText answers.
    String clipboard;

    // The completion and context of the last panel, for the test to finish it.
    FileDialogCompletion pendingCompletion = nullptr;
    void* pendingContext = nullptr;

private:
    void record(const std::string& call) { m_calls.push_back(call); }

    std::vector<std::string> m_calls;
    int m_x = 0;
    int m_y = 0;
    bool m_haveSize = false;
    int m_width = 0;
    int m_height = 0;
    bool m_haveUsable = false;
    int m_usableX = 0;
    int m_usableY = 0;
    int m_usableWidth = 0;
    int m_usableHeight = 0;
    int m_screenWidth = 1440;
    int m_screenHeight = 900;
};

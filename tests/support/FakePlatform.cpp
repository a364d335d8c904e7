/*
 * Stands in for the window system: requests append a line of text to the log, while queries answer
 * from stored values and leave no line. The size and area queries also report whether a value was
 * ever given. A file dialog does not finish by itself; its completion and context are kept for the
 * caller to run.
 */
#include "tests/support/FakePlatform.h"

#include "tests/support/CallLog.h"

void FakePlatform::setTitle(const String& title) {
    record(std::string("title ") + title.c_str());
}

void FakePlatform::hideApplication() {
    record("hide");
}

void FakePlatform::hideOtherApplications() {
    record("hideOthers");
}

void FakePlatform::openUrl(const String& url) {
    record(std::string("openUrl ") + url.c_str());
}

void FakePlatform::hideCursor() {
    record("hideCursor");
}

void FakePlatform::showCursor() {
    record("showCursor");
}

void FakePlatform::warpMouse(int x, int y) {
    record("warp " + std::to_string(x) + " " + std::to_string(y));
}

void FakePlatform::getWindowPosition(int& x, int& y) {
    x = m_x;
    y = m_y;
}

// Changes the stored position too, so a later getWindowPosition() answers the place last asked
// for.
void FakePlatform::setWindowPosition(int x, int y) {
    m_x = x;
    m_y = y;
    record("position " + std::to_string(x) + " " + std::to_string(y));
}

// The outputs are written even when the answer is false; they are then 0 x 0.
bool FakePlatform::getWindowSize(int& width, int& height) {
    width = m_width;
    height = m_height;
    return m_haveSize;
}

bool FakePlatform::getUsableArea(int& x, int& y, int& width, int& height) {
    x = m_usableX;
    y = m_usableY;
    width = m_usableWidth;
    height = m_usableHeight;
    return m_haveUsable;
}

// Gives back the preset screen size, 1440 x 900 unless set, and leaves the stored window size and
// position alone.
void FakePlatform::enterFullScreen(int& width, int& height) {
    width = m_screenWidth;
    height = m_screenHeight;
    record("enterFullScreen");
}

void FakePlatform::showFullScreen() {
    record("showFullScreen");
}

void FakePlatform::leaveFullScreen() {
    record("leaveFullScreen");
}

void FakePlatform::setContentAspectRatio(int width, int height) {
    record("aspect " + std::to_string(width) + " " + std::to_string(height));
}

void FakePlatform::showMessageBox(const String& title, const String& text) {
    record(std::string("alert ") + title.c_str() + ": " + text.c_str());
}

// One pending slot serves both dialogs: a second request, open or save, replaces the completion
// and context of the first.
void FakePlatform::openFileDialog(const String& message, const String& types,
                                  FileDialogCompletion completion, void* context) {
    record(std::string("open ") + message.c_str() + " " + types.c_str());
    pendingCompletion = completion;
    pendingContext = context;
}

void FakePlatform::saveFileDialog(const String& message, const String& type,
                                  FileDialogCompletion completion, void* context) {
    record(std::string("save ") + message.c_str() + " " + type.c_str());
    pendingCompletion = completion;
    pendingContext = context;
}

int FakePlatform::count(const std::string& call) const {
    return countCalls(m_calls, call);
}

std::vector<std::string> FakePlatform::callsStartingWith(const std::string& prefix) const {
    return callsWithPrefix(m_calls, prefix);
}

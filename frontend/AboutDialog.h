#pragma once
// The about box: a framed picture over the current screen with the title
// "About Bloopland" and the credit lines scrolling slowly upwards in an
// endless cycle, with a tune of its own. Any key or button release closes it,
// and the track that played before starts again from its beginning, paused
// again when it was paused (the game's music under its pause menu).
//
// Drawn by its AboutDialogHandler. The menu bar that made it owns it through
// its Show command; the application is not owned. Main thread only.

#include <cstdint>

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "graphics/Font.h"
#include "ui/PanelHolder.h"

class AboutDialogHandler;
class Application;

class AboutDialog : public RefCounter, public PanelHolder {
public:
    explicit AboutDialog(Application* app);
    ~AboutDialog() override;
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;

    // The lines that take part in the scroll (17 for the game's table).
    int32_t getLineCount() const { return m_lineCount; }
    Font* getTextFont() const { return m_textFont.get(); }
    Font* getTitleFont() const { return m_titleFont.get(); }
    AboutDialogHandler* getHandler() const { return m_handler.get(); }

    // Counts lines up to and with the first of two empty lines in a row (or
    // all of them when no such pair comes).
    static int32_t countLines(const String* lines, int32_t size);

private:
    // The handler draws, takes the input and times the scroll.
    void joinLists() override;
    void leaveLists() override;
    // Remembers the music that played and plays the box's own; the mouse
    // capture is left alone. Hidden, the remembered music plays again.
    void afterJoin() override;
    void afterLeave() override;

    RefPtr<AboutDialogHandler> m_handler;
    RefPtr<Font> m_titleFont;
    RefPtr<Font> m_textFont;
    int32_t m_lineCount = 0;
    String m_previousTrack;
    int32_t m_previousLooping = 0;
    bool m_previousPaused = false;
};

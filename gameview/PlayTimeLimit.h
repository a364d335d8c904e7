#pragma once
// The player's limit on the time of play, set from the Timer menus: a number
// of minutes from the command, or "the game in progress is the last one". It
// never interrupts a game; the game screen asks hasExpired when a game ends
// and quits the program instead of going back to the main menu.
//
// One instance for the run, made by the program entry right after the
// application; the screens reach it through instance(). The clock is the
// application's millisecond ticks, which wrap after about 49.7 days: the
// limit keeps its own "active" flag and compares the unsigned time elapsed
// since the command with its length, so it holds across the wrap. Main
// thread only.

#include "core/String.h"

#include <cstdint>

class Application;

class PlayTimeLimit {
public:
    // Makes a new instance with no limit and no expired text the global one,
    // replacing an older one.
    static void createInstance(Application* app);
    // Null before createInstance.
    static PlayTimeLimit* instance();

    explicit PlayTimeLimit(Application* app);

    // What getText returns once the limit has run out.
    void setExpiredText(const String& text) { m_expiredText = text; }

    // The limit ends minutes from now; replaces an earlier limit.
    void setMinutes(int32_t minutes);
    // Active and already run out: the game in progress is the last one.
    void expireNow();
    // No limit.
    void clear();

    bool isActive() const { return m_active; }
    // Milliseconds left; 0 once run out or without a limit.
    uint32_t getRemainingMs() const;
    // The limit has run out; false without one.
    bool hasExpired() const;
    // The expired text once run out, else the time left as H:MM:SS.
    String getText() const;

    // r milliseconds as H:MM:SS, every part truncated.
    static String formatRemaining(uint32_t ms);

private:
    uint32_t elapsed() const;

    Application* m_app;
    bool m_active = false;
    // Ticks at the command and the length of the limit from there.
    uint32_t m_start = 0;
    uint32_t m_length = 0;
    String m_expiredText;
};

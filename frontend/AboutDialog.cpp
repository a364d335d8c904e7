/*
 * Puts one handler on the application's draw, input and update lists while the about box shows,
 * and swaps the music around that. afterJoin() stores the playing track with its loop and pause
 * state, and afterLeave() uses those stored values to bring it back.
 */
#include "frontend/AboutDialog.h"

#include "app/Application.h"
#include "frontend/AboutDialogHandler.h"
#include "frontend/AboutLines.h"
#include "graphics/Graphics.h"
#include "sound/SoundPlayer.h"

namespace {

constexpr int kTitleFontSize = 24;
constexpr int kTextFontSize = 16;
const char* const kAboutMusic = "BGM/Tobo's Glide.ogg";

} // namespace

AboutDialog::AboutDialog(Application* app) : PanelHolder(app) {
    Graphics* const graphics = app->getGraphics();
    m_titleFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kTitleFontSize));
    m_textFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kTextFontSize));
    // The handler's constructor reads the line count to work out its cycle, so the count must be
    // set first.
    m_lineCount = countLines(aboutLines, kAboutLineTableSize);
    m_handler = RefPtr<AboutDialogHandler>::adopt(new AboutDialogHandler(this));
}

AboutDialog::~AboutDialog() {
    // Hidden here because the base class's destructor can no longer reach the overrides that leave
    // the lists and restore the music.
    hide();
}

int32_t AboutDialog::countLines(const String* lines, int32_t size) {
    for (int32_t i = 1; i < size; ++i) {
        // The game's table has its pair at indices 16 and 17, so the result is 17.
        if (lines[i - 1].empty() && lines[i].empty()) {
            return i;
        }
    }
    return size;
}

void AboutDialog::joinLists() {
    m_app->addDrawHandler(m_handler.get());
    m_app->addInputHandler(m_handler.get());
    m_app->addUpdateHandler(m_handler.get());
}

void AboutDialog::leaveLists() {
    m_app->removeDrawHandler(m_handler.get());
    m_app->removeInputHandler(m_handler.get());
    m_app->removeUpdateHandler(m_handler.get());
}

void AboutDialog::afterJoin() {
    SoundPlayer* const sound = m_app->getSoundPlayer();
    if (sound != nullptr) {
        // Read before playMusic() below replaces the current track.
        m_previousTrack = sound->getCurrentMusic();
        m_previousLooping = sound->isMusicLooping() ? 1 : 0;
        m_previousPaused = sound->isMusicPaused();
        sound->playMusic(kAboutMusic, true);
    }
}

void AboutDialog::afterLeave() {
    SoundPlayer* const sound = m_app->getSoundPlayer();
    if (sound != nullptr) {
        sound->stopMusic();
        if (!m_previousTrack.empty()) {
            sound->playMusic(m_previousTrack, m_previousLooping != 0);
            // Opened over a paused game, whose pause menu must stay quiet.
            if (m_previousPaused) {
                sound->pauseMusic();
            }
        }
    }
}

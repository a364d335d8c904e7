/*
 * Turns the elapsed time into one fraction that drives both the veil and the resting pieces, then
 * hands over to the host.
 */
#include "gameview/DarkenFader.h"

#include "app/Application.h"
#include "game/GameHost.h"
#include "gameview/FaderSlots.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/SolidBackgroundLayer.h"

#include <algorithm>

void DarkenFader::update(Application* app, uint32_t e) {
    if (!m_visit->isAlive()) {
        app->removeUpdateHandler(this);
        return;
    }
    const float t = std::min(1.0f, static_cast<float>(e) / 500.0f);
    if (SolidBackgroundLayer* veil = veilLayer(m_view)) {
        veil->setColour(Color(0.0f, 0.0f, 0.0f, 0.5f * t));
    }
    if (OnboardBloopLayer* pieces = restingPiecesLayer(m_view)) {
        pieces->setAlpha(t);
    }
    app->requestRedraw();
    if (e >= 501) {
        // Off the list first: beginPlay may well tear the screen's state down.
        const RefPtr<DarkenFader> self(this);
        // self keeps the fader alive should the list have held the last reference, because m_host
        // is still read after this call.
        app->removeUpdateHandler(this);
        m_host->beginPlay();
    }
}

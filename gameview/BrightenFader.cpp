/*
 * Sets the veil from the elapsed time alone, so a late or skipped update does not change the pace
 * of the fade.
 */
#include "gameview/BrightenFader.h"

#include "app/Application.h"
#include "gameview/FaderSlots.h"
#include "gameview/SolidBackgroundLayer.h"

void BrightenFader::update(Application* app, uint32_t e) {
    if (!m_visit->isAlive()) {
        app->removeUpdateHandler(this);
        return;
    }
    const float t = static_cast<float>(e) / 500.0f;
    // At 250 ms a is 0.25, which leaves the veil at 0.5 - 0.25 = 0.25.
    const float a = t > 1.0f ? 0.5f : 0.5f * t;
    SolidBackgroundLayer* veil = veilLayer(m_view);
    if (veil != nullptr) {
        veil->setColour(Color(0.0f, 0.0f, 0.0f, 0.5f - a));
    }
    app->requestRedraw();
    if (m_finish != 0 || e >= 501) {
        if (veil != nullptr) {
            veil->setColour(Color(0.0f, 0.0f, 0.0f, 0.0f));
        }
        app->removeUpdateHandler(this);
    }
}

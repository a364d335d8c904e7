/*
 * Runs the cross-fade between two background layers and then passes control to a DarkenFader. The
 * constructor prepares the incoming layer, each update raises its opacity from the elapsed time,
 * and the last one moves the picture to the current slot. Either layer may be missing; the
 * sequence still runs to its end.
 */
#include "gameview/BackgroundFader.h"

#include "app/Application.h"
#include "gameview/DarkenFader.h"
#include "gameview/FaderSlots.h"
#include "gameview/ImageBackgroundLayer.h"

#include <algorithm>

BackgroundFader::BackgroundFader(GameHost* host, BoardView* view, Image* picture,
                                 ScreenVisit* visit)
    : m_host(host), m_view(view), m_picture(picture), m_visit(visit) {
    if (ImageBackgroundLayer* incoming = backgroundLayerAt(m_view, kIncomingBackgroundSlot)) {
        incoming->setImage(picture);
        incoming->setColour(Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
}

void BackgroundFader::update(Application* app, uint32_t e) {
    if (!m_visit->isAlive()) {
        app->removeUpdateHandler(this);
        return;
    }
    // Opacity follows time, not the number of updates: 250 ms gives 0.25, and late updates stay at
    // 1.
    const float a = std::min(1.0f, static_cast<float>(e) / 1000.0f);
    ImageBackgroundLayer* incoming = backgroundLayerAt(m_view, kIncomingBackgroundSlot);
    if (incoming != nullptr) {
        incoming->setColour(Color(1.0f, 1.0f, 1.0f, a));
    }
    app->requestRedraw();
    if (e >= 1001) {
        // The current slot takes the picture before the incoming one is emptied, within one
        // update, so no frame lacks it.
        if (ImageBackgroundLayer* current = backgroundLayerAt(m_view, kCurrentBackgroundSlot)) {
            current->setImage(m_picture.get());
        }
        if (incoming != nullptr) {
            incoming->setImage(nullptr);
        }
        const RefPtr<DarkenFader> darken =
            RefPtr<DarkenFader>::adopt(new DarkenFader(m_host, m_view, m_visit.get()));
        app->addPlayUpdateHandler(darken.get());
        app->removeUpdateHandler(this);
    }
}

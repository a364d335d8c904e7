#include "game/BloopBubbleStarter.h"

#include "app/Application.h"
#include "game/BubbleActor.h"
#include "game/CharacterTiming.h"

void BloopBubbleStarter::start(Application* app) {
    m_path = RefPtr<VecPath>::adopt(new VecPath);
    m_path->addSegment(Vector3(0.0f, -m_bubble->getPosition().y, 0.0f));
    if (isAttached()) {
        app->removeUpdateHandler(this);
    }
    app->addUpdateHandler(this);
}

void BloopBubbleStarter::update(Application* app, uint32_t e) {
    if (m_bubble == nullptr || !m_path) {
        app->removeUpdateHandler(this);
        return;
    }
    const float t = static_cast<float>(e) / CharacterTiming::kRiseMs;
    const Vector3 p = m_path->position(t < 1.0f ? t : 1.0f);
    m_bubble->setPosition(Vector3(p.x, static_cast<float>(m_bubble->getDepth()) + p.y, p.z));
    if (t >= 1.0f) {
        app->removeUpdateHandler(this);
    }
    app->requestRedraw();
}

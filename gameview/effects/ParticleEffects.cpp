/*
 * Turns the game's requests into running effects. A burst becomes a factory inside a
 * ParticleSystem, which is both kept in m_systems and put on the application's update handlers. A
 * finished system leaves the handlers by itself but stays in m_systems until purge; clear ends
 * everything early. The tally's panel is a draw handler, one at a time.
 */
#include "gameview/effects/ParticleEffects.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "gameview/BonusTallyView.h"
#include "gameview/effects/ClearPuffFactory.h"
#include "gameview/effects/FireworkFactory.h"
#include "gameview/effects/ParticleSystem.h"
#include "gameview/effects/RockExplodeFactory.h"
#include "gameview/effects/RockSmokeFactory.h"

#include <algorithm>

namespace {} // namespace

ParticleEffects::ParticleEffects(Application* app, MersenneTwister* cosmetic)
    : m_app(app), m_cosmetic(cosmetic) {}

// Without this the application would keep handlers for a game that is gone.
ParticleEffects::~ParticleEffects() {
    clear();
}

void ParticleEffects::burst(Burst kind, const Vector3& position, const Color& colour) {
    Theme* theme = m_app->getTheme();
    switch (kind) {
    case Burst::kClearPuff:
        if (Image* puff = themeImage(theme, kImagePuff)) {
            const RefPtr<ClearPuffFactory> factory =
                RefPtr<ClearPuffFactory>::adopt(new ClearPuffFactory(puff, 64.0f));
            // The system holds its own reference to the factory, so the local one may end with
            // this block. 24 puffs in 200 ms means one about every 8 ms.
            addSystem(
                RefPtr<ParticleSystem>::adopt(new ParticleSystem(factory.get(), position, 24, 200))
                    .get());
        }
        break;
    case Burst::kStoneBlast: {
        // No image is checked for here: without one the rock factory returns null for each rock,
        // and the system still runs to its end.
        const RefPtr<ParticleFactory> rocks =
            RefPtr<ParticleFactory>::adopt(new RockExplodeFactory(theme, m_cosmetic));
        addSystem(
            RefPtr<ParticleSystem>::adopt(new ParticleSystem(rocks.get(), position, 5, 50)).get());
        const RefPtr<ParticleFactory> smoke =
            RefPtr<ParticleFactory>::adopt(new RockSmokeFactory(theme, m_cosmetic));
        addSystem(
            RefPtr<ParticleSystem>::adopt(new ParticleSystem(smoke.get(), position, 8, 100)).get());
        break;
    }
    case Burst::kFirework:
        if (Image* spark = themeImage(theme, kImageSpark)) {
            const RefPtr<FireworkFactory> factory = RefPtr<FireworkFactory>::adopt(
                new FireworkFactory(spark, colour, 300.0f, m_cosmetic));
            addSystem(
                RefPtr<ParticleSystem>::adopt(new ParticleSystem(factory.get(), position, 60, 200))
                    .get());
        }
        break;
    }
}

void ParticleEffects::showTally(BonusTally* tally) {
    // Null takes down whichever panel is up, so a second tally replaces the first.
    hideTally(nullptr);
    m_tallyView = RefPtr<BonusTallyView>::adopt(new BonusTallyView(m_app->getGraphics(), tally));
    m_app->addDrawHandler(m_tallyView.get());
}

void ParticleEffects::hideTally(BonusTally* tally) {
    // A late call for an earlier tally leaves its successor's panel alone.
    if (!m_tallyView || (tally != nullptr && m_tallyView->getTally() != tally)) {
        return;
    }
    m_app->removeDrawHandler(m_tallyView.get());
    m_tallyView = nullptr;
}

void ParticleEffects::clear() {
    hideTally(nullptr);
    for (const RefPtr<ParticleSystem>& system : m_systems) {
        m_app->removeUpdateHandler(system.get());
    }
    m_systems.clear();
}

// Takes its own reference before anything else, as callers pass a pointer from a temporary RefPtr
// that ends with their statement.
void ParticleEffects::addSystem(ParticleSystem* system) {
    m_systems.push_back(RefPtr<ParticleSystem>(system));
    m_app->addPlayUpdateHandler(system);
}

// Erasing invalidates iterators, so this must not run during a walk over getSystems. remove_if
// keeps the rest in order, oldest first.
void ParticleEffects::purge() {
    m_systems.erase(
        std::remove_if(m_systems.begin(), m_systems.end(),
                       [](const RefPtr<ParticleSystem>& system) { return system->isDone(); }),
        m_systems.end());
}

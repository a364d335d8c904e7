#pragma once
// The game's effects on the game screen: each burst the model asks for
// becomes a ParticleSystem on the application's update list, drawn by the
// particle layer from the list kept here, and the bonus tally's panel a draw
// handler while the tally runs. The bursts' factories draw on the game's
// cosmetic generator. The game screen owns one per game and hands it to the
// game; the application and the generator are not owned and must outlive it.

#include "core/RefPtr.h"
#include "game/GameEffects.h"

#include <vector>

class Application;
class BonusTallyView;
class MersenneTwister;
class ParticleSystem;

class ParticleEffects : public GameEffects {
public:
    ParticleEffects(Application* app, MersenneTwister* cosmetic);
    ~ParticleEffects() override;
    ParticleEffects(const ParticleEffects&) = delete;
    ParticleEffects& operator=(const ParticleEffects&) = delete;

    // A puff needs kImagePuff, a firework kImageSpark; without its image a
    // puff or a firework shows nothing. A Stone's rocks and smoke always run.
    void burst(Burst kind, const Vector3& position, const Color& colour) override;
    void showTally(BonusTally* tally) override;
    void hideTally(BonusTally* tally) override;
    // Takes every burst off the update list and forgets it, and the panel off
    // the draw list.
    void clear() override;

    // A system added here also joins the application's update handlers.
    void addSystem(ParticleSystem* system);
    // Drops the systems that are done.
    void purge();
    // The live bursts, oldest first.
    const std::vector<RefPtr<ParticleSystem>>& getSystems() const { return m_systems; }

private:
    Application* m_app;
    MersenneTwister* m_cosmetic;
    std::vector<RefPtr<ParticleSystem>> m_systems;
    RefPtr<BonusTallyView> m_tallyView;
};

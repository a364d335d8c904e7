#pragma once
// The game model's services over the application: its play clock and handler
// lists, its redraw request, the settings store's values (the store's
// defaults while there is none), the theme's sounds and the sound player.
// Everything the model starts runs on the play clock, which stands still
// while the game is paused (Application::holdPlay).
// The game screen keeps one for the whole run; the application is not owned.

#include "game/GameServices.h"

class Application;

class AppGameServices : public GameServices {
public:
    explicit AppGameServices(Application* app) : m_app(app) {}

    uint32_t getTicks() const override;
    void addUpdateHandler(UpdateHandler* handler) override;
    void removeUpdateHandler(UpdateHandler* handler) override;
    void addInputHandler(InputHandler* handler) override;
    void removeInputHandler(InputHandler* handler) override;
    void requestRedraw() override;
    int32_t getMagicChance() const override;
    bool isOriginalSoundsOn() const override;
    bool isGongOn() const override;
    uint32_t getSeconds() const override;
    Sound* getThemeSound(int slot) const override;
    void playSound(Sound* sound, const Vector3& position) override;

private:
    int32_t setting(int key) const;

    Application* m_app;
};

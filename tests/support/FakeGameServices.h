#pragma once
// The game model's services for headless runs: a virtual clock, update and
// input lists run the way the application runs its own (an update pass walks
// a copy, a handler taken off is not called later in the same pass, input
// goes newest first until a handler takes it), a redraw count, a recording
// sound player, stand-in sounds for every theme slot, and the settings the
// model reads with the store's defaults. step() delivers the queued input and
// runs one update pass at the current clock, then moves the clock on, as one
// main-loop iteration does. Handlers are called with a null application.
// No window, GL or audio: the game's tests link nothing of them.

#include "core/RefPtr.h"
#include "game/GameServices.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <cstdint>
#include <functional>
#include <vector>

class FakeGameServices : public GameServices {
public:
    FakeGameServices();
    ~FakeGameServices() override;
    FakeGameServices(const FakeGameServices&) = delete;
    FakeGameServices& operator=(const FakeGameServices&) = delete;

    // Queued input, then the update pass, both at the current clock; then
    // the clock moves on by ms.
    void step(uint32_t ms);
    void setTicks(uint32_t ticks) { m_ticks = ticks; }

    // Input for the next step; buttonMask: 1 left, 2 right, 4 middle.
    void queueKeyDown(int key, char unicode = 0, int modifiers = 0);
    void queueKeyUp(int key, char unicode = 0, int modifiers = 0);
    void queueMouseDown(int buttonMask);
    void queueMouseUp(int buttonMask);
    void queueMouseMove(int x, int y, int dx, int dy);

    void setMagicChance(int32_t chance) { m_magicChance = chance; }
    void setOriginalSounds(bool on) { m_originalSounds = on; }
    void setGong(bool on) { m_gong = on; }
    void setSeconds(uint32_t seconds) { m_seconds = seconds; }

    int32_t getUpdateHandlerCount() const { return static_cast<int32_t>(m_updates.size()); }
    int32_t getInputHandlerCount() const { return static_cast<int32_t>(m_inputs.size()); }
    int32_t getRedrawRequests() const { return m_redraws; }
    RecordingSoundPlayer* getRecordingSoundPlayer() { return &m_sounds; }
    // Stand-in sounds for every theme slot, which getThemeSound hands out.
    FakeTheme* getFakeTheme() { return &m_theme; }

    uint32_t getTicks() const override { return m_ticks; }
    void addUpdateHandler(UpdateHandler* handler) override;
    void removeUpdateHandler(UpdateHandler* handler) override;
    void addInputHandler(InputHandler* handler) override;
    void removeInputHandler(InputHandler* handler) override;
    void requestRedraw() override { ++m_redraws; }
    int32_t getMagicChance() const override { return m_magicChance; }
    bool isOriginalSoundsOn() const override { return m_originalSounds; }
    bool isGongOn() const override { return m_gong; }
    uint32_t getSeconds() const override { return m_seconds; }
    Sound* getThemeSound(int slot) const override { return m_theme.soundForSlot(slot); }
    void playSound(Sound* sound, const Vector3& position) override;

private:
    struct UpdateEntry {
        RefPtr<UpdateHandler> handler;
        uint32_t startTicks;
    };

    void runUpdates();
    // Offers one event to the input handlers, newest first, until one takes it.
    void dispatch(const std::function<bool(InputHandler*)>& offer);

    uint32_t m_ticks = 0;
    std::vector<UpdateEntry> m_updates;
    std::vector<RefPtr<InputHandler>> m_inputs;
    std::vector<std::function<bool(InputHandler*)>> m_queued;
    int32_t m_redraws = 0;
    // The settings store's defaults.
    int32_t m_magicChance = 100;
    bool m_originalSounds = false;
    bool m_gong = false;
    uint32_t m_seconds = 0;
    RecordingSoundPlayer m_sounds;
    FakeTheme m_theme;
};

#pragma once

// One screen of the game (ScreenIds names them by their numbers): its id,
// which screen each id leads to, and how it is prepared, entered and left.
// Its pictures and sounds come in the theme's group of the same index and,
// optionally, a group of its own. A switch loads what is missing behind the
// loading screen, then the old screen leaves, its groups are unloaded and the
// new one enters. The program entry owns the screens; no reference counting.
// Main thread only.

#include <cstdint>
#include <functional>
#include <utility>

class AssetGroup;
class Application;

class GameState {
public:
    static constexpr int kTransitionCount = 7;
    // Told of the target of every switch this screen starts, right after it
    // began; the program points it at the settings store's current screen.
    using SwitchListener = std::function<void(GameState* target)>;

    GameState(Application* app, int id);
    virtual ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Called on the target before anything else of a switch; argument is
    // passed through from changeState.
    virtual void prepare(Application* app, void* argument);
    // The screen's own group, or null.
    virtual AssetGroup* getAssetGroup() = 0;
    virtual void enter(Application* app) = 0;
    virtual void leave(Application* app) = 0;

    int getId() const { return m_id; }
    // Ids outside 0..6 are ignored.
    void setTransition(int id, GameState* target);
    GameState* getTransition(int id) const;
    // On the current screen: switches to the screen under id (none: nothing)
    // and tells the switch listener at once. While a switch waits for its
    // assets every further request is ignored.
    void changeState(int id, void* argument);
    void setSwitchListener(SwitchListener listener) { m_switchListener = std::move(listener); }
    // On the target: the switch from from (null at start-up).
    void activate(GameState* from, void* argument);
    void unloadAssetGroup();

    Application* getApplication() const { return m_app; }

    // The end of a switch once its assets are there: from (may be null)
    // leaves and gives back its groups, then to enters.
    static void finishSwitch(Application* app, GameState* from, GameState* to);
    // The leaving half alone: from leaves, its own group is unloaded unless
    // to shares it, and its theme group unless to has the same id.
    static void leaveForSwitch(Application* app, GameState* from, GameState* to);

private:
    Application* m_app;
    int32_t m_id;
    GameState* m_transitions[kTransitionCount];
    SwitchListener m_switchListener;
};

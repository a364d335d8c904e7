#pragma once
// The timing of an update pass that the game's movers rely on, checked the
// same way on every loop that runs them: the application (TestApplication)
// and the game's fake services. A loop offers addUpdateHandler,
// removeUpdateHandler, addInputHandler, removeInputHandler, queueMouseDown
// and step(ms).

#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace update_pass {

class CountingHandler : public UpdateHandler {
public:
    explicit CountingHandler(std::vector<uint32_t>* calls) : m_calls(calls) {}
    void update(Application*, uint32_t ms) override { m_calls->push_back(ms); }

private:
    std::vector<uint32_t>* m_calls;
};

// Runs an action once, from inside its first update.
class OnceHandler : public UpdateHandler {
public:
    explicit OnceHandler(std::function<void()> action) : m_action(std::move(action)) {}
    void update(Application*, uint32_t) override {
        if (m_action) {
            const std::function<void()> action = m_action;
            m_action = nullptr;
            action();
        }
    }

private:
    std::function<void()> m_action;
};

// Runs an action when a button goes down, and takes the press.
class OnClick : public InputHandler {
public:
    explicit OnClick(std::function<void()> action) : m_action(std::move(action)) {}
    bool mouseDown(Application*, int, int) override {
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace update_pass

template <class Loop> void expectUpdatePassTiming(Loop& loop) {
    using namespace update_pass;
    std::vector<uint32_t> first, second, fromInput;
    const RefPtr<CountingHandler> a = RefPtr<CountingHandler>::adopt(new CountingHandler(&first));
    loop.addUpdateHandler(a.get());
    loop.step(10);
    loop.step(10);
    EXPECT_EQ(first, (std::vector<uint32_t>{0, 10}));

    // Added during a pass: first called in the next pass, from 0.
    const RefPtr<CountingHandler> b = RefPtr<CountingHandler>::adopt(new CountingHandler(&second));
    const RefPtr<OnceHandler> spawner = RefPtr<OnceHandler>::adopt(
        new OnceHandler([&loop, &b] { loop.addUpdateHandler(b.get()); }));
    loop.addUpdateHandler(spawner.get());
    loop.step(10);
    EXPECT_TRUE(second.empty());
    loop.step(10);
    EXPECT_EQ(second, (std::vector<uint32_t>{10}));

    // Removed: skipped even in a pass that still holds it.
    loop.removeUpdateHandler(a.get());
    loop.step(10);
    EXPECT_EQ(first.size(), 4u);

    // Attached from input: runs in the same iteration, at 0 ms.
    const RefPtr<CountingHandler> c =
        RefPtr<CountingHandler>::adopt(new CountingHandler(&fromInput));
    const RefPtr<OnClick> clicker =
        RefPtr<OnClick>::adopt(new OnClick([&loop, &c] { loop.addUpdateHandler(c.get()); }));
    loop.addInputHandler(clicker.get());
    loop.queueMouseDown(1);
    loop.step(10);
    EXPECT_EQ(fromInput, (std::vector<uint32_t>{0}));
    loop.removeInputHandler(clicker.get());
}

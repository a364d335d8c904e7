#pragma once

// The base of every widget: a rectangle in the units of its panel, placed so
// that its anchor (measured from its top-left corner) lies at its position;
// z of the position is the draw depth. The panel moves the origin to the
// position before draw(), so a control draws from -anchor to -anchor + size.
//
// The control holds one reference per attached handler; the same handler may
// be attached more than once. A control keeps its theme and images without a
// reference: it is built and drawn only while its theme group is loaded.

#include <vector>

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "ui/BWEventHandler.h"

class Application;
class Graphics;

class BWControl : public virtual RefCounter {
public:
    BWControl() = default;
    ~BWControl() override = default;

    virtual void setSize(float width, float height);
    virtual void mouseEnter(Application* app);
    virtual void mouseLeave(Application* app);
    // down, up and click ignore the wheel masks 8 and 16.
    virtual void click(Application* app, int mask);
    virtual void mouseDown(Application* app, int mask);
    virtual void mouseUp(Application* app, int mask);
    // x, y relative to the top-left corner of the control's rectangle.
    virtual void mouseMove(Application* app, int x, int y);
    virtual void fireChange();
    virtual void draw(Application* app, Graphics* graphics) = 0;

    const Vector3& getPosition() const { return m_position; }
    const Vector3& getAnchor() const { return m_anchor; }
    // (width, height, 0).
    Vector3 getSize() const { return Vector3(m_width, m_height, 0.0f); }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    void setPosition(const Vector3& position) { m_position = position; }
    void setAnchor(const Vector3& anchor) { m_anchor = anchor; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    void addEventHandler(BWEventHandler* handler);
    // Removes every entry of handler.
    void removeEventHandler(BWEventHandler* handler);
    void clearEventHandlers();

    // Sets position.x only, so that this control's middle lies over other's.
    void centreHorizontallyOn(const BWControl& other);

private:
    enum class Event { Enter, Leave, Down, Up, Click, Change };
    void dispatch(Event event, Application* app, int mask);

    std::vector<RefPtr<BWEventHandler>> m_handlers;
    Vector3 m_position;
    Vector3 m_anchor;
    float m_width = 0.0f;
    float m_height = 0.0f;
    bool m_visible = true;
};

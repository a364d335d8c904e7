#pragma once

// A background thumbnail of 100 x 100 units, crossed out by an overlay while
// the background takes no part in the rotation. Hover tells its handlers
// nothing. Thumbnail and overlay are not owned (theme or asset group hold them).

#include "core/String.h"
#include "ui/BWListBoxItem.h"

class Image;

class BackgroundListBoxItem : public BWListBoxItem {
public:
    BackgroundListBoxItem(BWListBox* list, Image* thumbnail, const String& path, bool enabled);
    ~BackgroundListBoxItem() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void mouseMove(Application* app, int x, int y) override;
    void drawItem(Application* app, Graphics* graphics) override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setDisabledOverlay(Image* overlay) { m_overlay = overlay; }
    String getPath() const { return m_path; }

private:
    Image* m_overlay = nullptr;
    Image* m_thumbnail;
    String m_path;
    bool m_enabled;
};

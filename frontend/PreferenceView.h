#pragma once
// The preferences dialog's backdrop: the blue picture (kImageDialogBackdrop) stretched 1.4 times
// as wide behind the pages, the "Preferences" header (kImagePrefsHeader) and the icon
// (kImageAppIcon), laid out from a frame centred on the logical screen. It draws below the
// dialog's panel and, as an input handler, takes nothing. Made by the dialog, which adds it to
// the application's lists.

#include "app/DrawHandler.h"
#include "app/InputHandler.h"

class PreferenceView : public DrawHandler, public InputHandler {
public:
    ~PreferenceView() override = default;

    bool draw(Application* app, Graphics* graphics) override;
};

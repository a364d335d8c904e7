#pragma once
// The "Import" button of the "Background" page: the file panel for a picture of the player's,
// then an asset group of the page loading it as an outside file. A picture that loads joins the
// store's backgrounds at once, enabled and imported, as the last thumbnail; one that does not
// is reported ("Loading failed.") and adds nothing. The button's handler holds the file
// handler, which holds the load handler: one chain per page, reused by every import.

#include "core/RefPtr.h"
#include "ui/BWEventHandler.h"

class BackgroundPrefs;
class FileSelectHandler;

class ImportBackgroundHandler : public BWEventHandler {
public:
    ImportBackgroundHandler(Application* app, BackgroundPrefs* page);
    ~ImportBackgroundHandler() override;

    void onMouseUp(Application* app, int mask) override;
    // The page is going: a panel still open reports to nobody.
    void detach();

private:
    // The file chain's first link (BackgroundImport.cpp).
    RefPtr<FileSelectHandler> m_fileHandler;
};

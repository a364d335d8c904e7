#include "frontend/BackgroundImport.h"

#include "app/Application.h"
#include "app/FileSelectHandler.h"
#include "assets/AssetGroup.h"
#include "assets/AssetLoadHandler.h"
#include "assets/AssetManager.h"
#include "frontend/BackgroundPrefs.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "settings/ImageInfoPref.h"
#include "settings/Preferences.h"
#include "ui/ProgramTrace.h"

namespace {

const char kPanelMessage[] = "Background Image (*.bmp,*.png,*.jpg,*.jpeg,*.gif,*.tif,*.tiff)";

// A picture that loaded joins the store at once, enabled, as the grid's last cell.
class LoadedImportedBackgroundHandler : public AssetLoadHandler {
public:
    LoadedImportedBackgroundHandler(Application* app, BackgroundPrefs* page)
        : m_app(app), m_page(page) {}
    void groupLoaded(AssetGroup* group) override {
        if (group->size() == 0) {
            return;
        }
        const AssetEntry& first = *group->begin();
        Image* image = group->getManager()->getImage(first.m_id);
        if (image == nullptr) {
            return;
        }
        const RefPtr<ImageInfoPref> entry =
            RefPtr<ImageInfoPref>::adopt(new ImageInfoPref(first.m_path, true, true));
        entry->setAssetId(first.m_id);
        entry->setImage(image);
        m_app->getPreferences()->appendBackground(entry.get());
        m_page->addRow(entry.get());
        ProgramTrace::write("prefs imported background");
    }
    void assetLoaded(AssetGroup*, int) override {}
    void assetFailed(AssetGroup*, const String&) override {
        PreferenceDialogFrontEnd::tell(m_app, "Loading failed.",
                                       "Failed loading background image.  ");
    }

private:
    Application* m_app;
    // The page gives its import groups up when it goes, so nothing reaches a page that is gone.
    BackgroundPrefs* m_page;
};

// The loader is picked by the file's extension; any file may be chosen, and one that no loader
// takes or that does not decode fails.
class LoadedBGImportFileHandler : public FileSelectHandler {
public:
    LoadedBGImportFileHandler(Application* app, BackgroundPrefs* page)
        : m_app(app), m_page(page), m_loadHandler(RefPtr<AssetLoadHandler>::adopt(
                                        new LoadedImportedBackgroundHandler(app, page))) {}
    void fileSelected(String path) override {
        // An empty path is a name the panel could not give: a cancel.
        if (m_page == nullptr || path.empty()) {
            return;
        }
        AssetManager* assets = m_app->getAssetManager();
        AssetGroup* group = assets->newGroup();
        // The page's from the start, so that closing the dialog gives it up even while queued.
        m_page->keepGroup(group);
        group->add(path, true);
        assets->loadGroupAsync(group, m_loadHandler.get());
    }
    void cancelled() override {}
    void detach() { m_page = nullptr; }

private:
    Application* m_app;
    BackgroundPrefs* m_page;
    RefPtr<AssetLoadHandler> m_loadHandler;
};

} // namespace

ImportBackgroundHandler::ImportBackgroundHandler(Application* app, BackgroundPrefs* page)
    : m_fileHandler(RefPtr<FileSelectHandler>::adopt(new LoadedBGImportFileHandler(app, page))) {}

ImportBackgroundHandler::~ImportBackgroundHandler() = default;

void ImportBackgroundHandler::onMouseUp(Application* app, int) {
    app->showOpenDialog(kPanelMessage, "*", m_fileHandler.get());
}

void ImportBackgroundHandler::detach() {
    static_cast<LoadedBGImportFileHandler*>(m_fileHandler.get())->detach();
}

/*
 * Each call builds a window and wraps it in a command that shows it; the local references end on
 * return, and the command's own keeps the window alive.
 */
#include "frontend/FrontEndHelpMenuFactory.h"

#include "frontend/AboutDialog.h"
#include "frontend/HelpData.h"
#include "frontend/HelpDialog.h"
#include "frontend/HelpTopics.h"
#include "frontend/ShowAboutDialogMenuHandler.h"
#include "frontend/ShowHelpDialogMenuHandler.h"

DialogMenuHandler* FrontEndHelpMenuFactory::createAboutHandler(Application* app) {
    const RefPtr<AboutDialog> dialog = RefPtr<AboutDialog>::adopt(new AboutDialog(app));
    return new ShowAboutDialogMenuHandler(dialog.get());
}

DialogMenuHandler* FrontEndHelpMenuFactory::createHelpHandler(Application* app) {
    // The data comes first, since the window's constructor reads it to build its topic list.
    const RefPtr<HelpData> data =
        RefPtr<HelpData>::adopt(new HelpData(kHelpTopicCount, helpTopics));
    const RefPtr<HelpDialog> dialog = RefPtr<HelpDialog>::adopt(new HelpDialog(app, data.get()));
    return new ShowHelpDialogMenuHandler(dialog.get());
}

/*
 * Builds the long-lived services at start-up and wires them to one another. The asset manager
 * comes first, because the sound player reads its streams through it, and the loaders need both it
 * and the renderer. The sound player keeps a raw pointer to the asset manager, so the manager has
 * to outlive any stream the player opens.
 */
#include "shell/AppServices.h"

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/Application.h"
#include "app/QuitMenuHandler.h"
#include "assets/AssetManager.h"
#include "assets/BBImageLoader.h"
#include "assets/OggSoundLoader.h"
#include "assets/SDLImageLoader.h"
#include "core/FatalAlert.h"
#include "platform/Platform.h"
#include "sound/ALSoundPlayer.h"
#include "sound/OggSoundStreamerFactory.h"
#include "sound/SoundPlayer.h"

AssetManager* makeAssetManager(const String& resourceDir) {
    // Set before the constructor runs, so that a failure while the package is being opened already
    // has an alert to go to.
    setFatalAlertFunction(
        [](const String& title, const String& text) { showMessageBox(title, text); });
    return new AssetManager(resourceDir);
}

SoundPlayer* makeSoundPlayer(AssetManager* assets) {
    return new ALSoundPlayer([assets](const String& path) -> AssetIO* {
        // With no asset manager the opener yields a null stream instead of dereferencing the
        // pointer.
        return assets != nullptr ? assets->openStream(path) : nullptr;
    });
}

void registerLoaders(AssetManager& assets, Graphics* graphics, SoundPlayer* sound) {
    assets.setMakers(graphics, sound);
    // One loader instance serves all the picture extensions. The local reference ends with the
    // function.
    const RefPtr<FileLoader> images = RefPtr<FileLoader>::adopt(new SDLImageLoader());
    for (const char* extension : {"bmp", "png", "jpg", "jpeg", "tif", "tiff", "gif"}) {
        assets.registerLoader(extension, images.get());
    }
    // Effects are decoded whole on the loader thread; music is decoded as it plays.
    assets.registerLoader("ogg", RefPtr<FileLoader>::adopt(new OggSoundLoader()).get());
    // The streamer goes to the player, not to the asset manager, so without a player there is
    // nothing to register.
    if (sound != nullptr) {
        sound->registerStreamerFactory(
            "ogg", RefPtr<SoundStreamerFactory>::adopt(new OggSoundStreamerFactory()).get());
    }
    assets.registerLoader("bbd", RefPtr<FileLoader>::adopt(new BBImageLoader()).get());
}

RefPtr<AppMenuBar> makeMinimalMenuBar(Application& app) {
    const RefPtr<AppMenuBar> bar = RefPtr<AppMenuBar>::adopt(app.createMenuBar());
    const RefPtr<AppSubMenu> file = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
    file->setTitle("File");
    const RefPtr<AppMenuItem> exit = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
    exit->setTitle("Exit");
    exit->setHandler(RefPtr<MenuHandler>::adopt(new QuitMenuHandler()).get());
    file->addItem(exit.get());
    bar->addSubMenu(file.get());
    return bar;
}

#pragma once

// The services the application builds as it starts, each made by one
// function in the order the constructor takes them: the asset manager over
// the game's package, the sound player, the file loaders by extension and
// the minimal menu bar that stands until the first screen installs its own.
// What each returns is new and the caller's.

#include "core/RefPtr.h"
#include "core/String.h"

class AppMenuBar;
class Application;
class AssetManager;
class Graphics;
class SoundPlayer;

// Opens the package in resourceDir and starts the loader thread. A missing
// or damaged package, or an asset that cannot load, ends the game with the
// platform's alert box.
AssetManager* makeAssetManager(const String& resourceDir);
// The OpenAL sound player, streaming music from the package of assets (may
// be null); without an audio device it stays silent and the game runs on.
SoundPlayer* makeSoundPlayer(AssetManager* assets);
// Image and sound loaders by extension, making their assets with the
// renderer and the sound player (may be null) built by now.
void registerLoaders(AssetManager& assets, Graphics* graphics, SoundPlayer* sound);
// A "File" menu whose "Exit" quits, made by the application's own
// createMenuBar.
RefPtr<AppMenuBar> makeMinimalMenuBar(Application& app);

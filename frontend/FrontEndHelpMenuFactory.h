#pragma once
// The commands behind the help items of every bar: "Game Help" shows a new
// help window over the game's topics, "About Bloopland" a new about box.
// Each call makes a fresh window held by the command it returns, so each bar
// has its own. The program entry hands one factory to the game screen; the
// main menu's bar makes its commands through one too.

#include "gameview/HelpMenuFactory.h"

class FrontEndHelpMenuFactory : public HelpMenuFactory {
public:
    // Each a new command with one reference for the caller.
    DialogMenuHandler* createAboutHandler(Application* app) override;
    DialogMenuHandler* createHelpHandler(Application* app) override;
};

#pragma once
// Where the game's bar gets the commands behind "About..." and "Game Help...":
// the windows they show are the front end's, which the game screen does not
// know. The program entry hands one to the game screen; without one both
// items are greyed.

class Application;
class DialogMenuHandler;

class HelpMenuFactory {
public:
    virtual ~HelpMenuFactory() = default;

    // Each a new command with one reference for the caller.
    virtual DialogMenuHandler* createAboutHandler(Application* app) = 0;
    virtual DialogMenuHandler* createHelpHandler(Application* app) = 0;
};

#pragma once
// The preferences dialog's OK button: marks the edits for applying and has the dialog closed
// on the next pass of the main loop. The store is not owned.

#include "ui/BWEventHandler.h"

class Preferences;

class OKPreferenceHandler : public BWEventHandler {
public:
    explicit OKPreferenceHandler(Preferences* store) : m_store(store) {}
    ~OKPreferenceHandler() override = default;

    void onClick(Application* app, int mask) override;

private:
    Preferences* m_store;
};

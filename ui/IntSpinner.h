#pragma once

// Event handlers that bind a spinner to an int: IntSpinner copies the value
// into its target on every change; UpperBoundIntSpinner also makes the value
// plus an offset the maximum of a dependent spinner. Spinners and targets are
// not owned.

#include "ui/BWEventHandler.h"

class BWSpinner;

class IntSpinner : public BWEventHandler {
public:
    IntSpinner(BWSpinner* spinner, int* target) : m_spinner(spinner), m_target(target) {}
    void onChange() override { valueChanged(); }
    virtual void valueChanged();

protected:
    BWSpinner* m_spinner;
    int* m_target;
};

class UpperBoundIntSpinner : public IntSpinner {
public:
    UpperBoundIntSpinner(BWSpinner* spinner, int* target, BWSpinner* dependent, int offset)
        : IntSpinner(spinner, target), m_dependent(dependent), m_offset(offset) {}
    void valueChanged() override;

private:
    BWSpinner* m_dependent;
    int m_offset;
};

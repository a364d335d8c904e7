#pragma once

#include "core/String.h"

// The last word of the asset code: a missing or damaged package and an asset that cannot be
// loaded end the program with an alert box and exit status 1. The box itself belongs to the
// platform layer, which the application installs here at start-up; tools and tests install a
// function of their own or keep the default, which writes "title: text" to standard error.
// Whatever is installed, the process then exits with status 1 when the function returns.
using FatalAlertFunction = void (*)(const String& title, const String& text);

// Replaces the function that shows fatal alerts; null restores the default.
void setFatalAlertFunction(FatalAlertFunction function);

// Shows the alert and ends the process with exit status 1. Any thread.
[[noreturn]] void showFatalAlert(const String& title, const String& text);

// The two alerts of the program's own data files: one it cannot find, and
// one that fails its checks. Both end the process as showFatalAlert does.
[[noreturn]] void showMissingDataFile();
[[noreturn]] void showCorruptDataFile();

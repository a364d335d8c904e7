#include "program/RecordSaver.h"

#include "app/Application.h"
#include "app/LoadingActivator.h"
#include "core/RefPtr.h"
#include "records/HighScoreTable.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "ui/MessageDialog.h"
#include "ui/ProgramTrace.h"

#include <cstdio>

namespace {

const char* const kFailureTitle = "Saving Failed";

// The file's own name: the player knows the folder, the name tells which record it holds.
String baseName(const String& path) {
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.substring(slash + 1);
}

} // namespace

std::vector<SaveFailure> saveRecordFiles(const HighScoreTable* table) {
    SaveFailureLog log;
    if (table != nullptr) {
        saveHighScores(*table);
    }
    saveProfiles(*ProfileList::instance());
    saveProgress(*ProgressStore::instance());
    return log.failures();
}

String saveFailureText(const std::vector<SaveFailure>& failures) {
    // One short line: the box grows with its text and would outgrow a small
    // window. The reasons, which can be long, are on the terminal.
    String names;
    for (const SaveFailure& failure : failures) {
        names = names + (names.empty() ? "" : ", ") + baseName(failure.path);
    }
    if (names.empty()) {
        return String("Your scores could not be saved.");
    }
    return String("Your scores could not be saved (") + names + ").";
}

void printSaveFailures(const std::vector<SaveFailure>& failures) {
    for (const SaveFailure& failure : failures) {
        std::fprintf(stderr, "Bloopland: %s could not be saved (%s).\n", failure.path.c_str(),
                     failure.reason.c_str());
    }
    std::fflush(stderr);
}

RecordSaver::RecordSaver(Application* app, HighScoreTable* table) : m_app(app), m_table(table) {}

void RecordSaver::gameRecorded() {
    m_saveWanted = true;
    if (m_waiting) {
        return;
    }
    m_waiting = true;
    m_app->addUpdateHandler(this);
}

void RecordSaver::update(Application* app, uint32_t milliseconds) {
    if (m_saveWanted) {
        m_saveWanted = false;
        m_untold = saveRecordFiles(m_table);
        m_savedAt = milliseconds;
        // Scripts wait on this before they end the process from outside.
        ProgramTrace::write("records saved", static_cast<int>(m_untold.size()));
        printSaveFailures(m_untold);
    }
    // A box shown behind the loading screen would go under the screen it leads to; but a
    // switch that has not ended by now may never end, and the box must not wait for it.
    if (!m_untold.empty() && LoadingActivator::getPending() != nullptr &&
        milliseconds - m_savedAt < kMostBoxWaitMs) {
        return;
    }
    if (!m_untold.empty()) {
        MessageDialog::showMessage(app, kFailureTitle, saveFailureText(m_untold),
                                   MessageDialog::kFirstButton, nullptr, nullptr);
        m_untold.clear();
    }
    stop();
}

void RecordSaver::stop() {
    m_saveWanted = false;
    m_untold.clear();
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    // Held across the removal, which lets go of the list's reference.
    const RefPtr<UpdateHandler> keep(this);
    m_app->removeUpdateHandler(this);
}

/*
 * Turns the window's place and size, and the full-screen flag, into small user files and back.
 * Each parser checks the magic, reads fixed int32 fields and reports how far it got in a status,
 * which the loaders pass to keepDamagedCopy with the raw bytes. A window state is applied only
 * after a range check and only to a windowed application. The overloads without a folder use the
 * default user folder.
 */
#include "shell/WindowState.h"

#include "app/Application.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Vector3.h"

#include <cmath>

namespace {

// Shared by both files, so the magic does not tell one from the other; the file names do. Only the
// four letters are written, not the terminating zero.
const char kMagic[] = "BWS1";
const char kWindowFile[] = "WindowState.dat";
const char kFullScreenFile[] = "FullScreen.dat";

const int32_t kMinSize = 100;
const int32_t kMaxSize = 16384;
const int32_t kMinPosition = -32768;
const int32_t kMaxPosition = 32767;

// Truncation toward zero that stays defined for any float.
int32_t truncateToInt32(float value) {
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // As a float this limit rounds up to 2147483648, the first value an int32 cannot hold; the
    // next smaller float, 2147483520, still goes through the cast.
    if (value >= 2147483647.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

} // namespace

WindowStateFile parseWindowState(const std::vector<uint8_t>& bytes) {
    WindowStateFile file;
    ByteReader reader(bytes.data(), bytes.size());
    if (!reader.expectMagic(kMagic, 4)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    // Filled apart from the result, so that a file that ends after two values leaves file.record
    // at its zeros instead of half read.
    WindowStateRecord record;
    if (!reader.readInt32(record.x) || !reader.readInt32(record.y) ||
        !reader.readInt32(record.width) || !reader.readInt32(record.height)) {
        file.status = {UserFileOutcome::Damaged, reader.offset()};
        return file;
    }
    file.status = {UserFileOutcome::Complete, reader.offset()};
    file.valid = true;
    file.record = record;
    return file;
}

std::vector<uint8_t> serializeWindowState(const WindowStateRecord& record) {
    ByteWriter writer;
    writer.writeBytes(kMagic, 4);
    writer.writeInt32(record.x);
    writer.writeInt32(record.y);
    writer.writeInt32(record.width);
    writer.writeInt32(record.height);
    return writer.bytes();
}

bool isWindowStateUsable(const WindowStateRecord& record) {
    return inRange(record.width, kMinSize, kMaxSize) &&
           inRange(record.height, kMinSize, kMaxSize) &&
           inRange(record.x, kMinPosition, kMaxPosition) &&
           inRange(record.y, kMinPosition, kMaxPosition);
}

WindowStateRecord currentWindowState(Application* app) {
    const Vector3 position = app->getWindowPosition();
    float width = 0.0f;
    float height = 0.0f;
    app->getViewportSize(width, height);
    WindowStateRecord record;
    record.x = truncateToInt32(position.x);
    record.y = truncateToInt32(position.y);
    record.width = truncateToInt32(width);
    record.height = truncateToInt32(height);
    return record;
}

FullScreenFile parseFullScreen(const std::vector<uint8_t>& bytes) {
    FullScreenFile file;
    ByteReader reader(bytes.data(), bytes.size());
    if (!reader.expectMagic(kMagic, 4)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    int32_t flag = 0;
    if (!reader.readInt32(flag)) {
        file.status = {UserFileOutcome::Damaged, reader.offset()};
        return file;
    }
    file.status = {UserFileOutcome::Complete, reader.offset()};
    file.valid = true;
    // Kept as stored; loadFullScreen decides what counts as full screen.
    file.flag = flag;
    return file;
}

std::vector<uint8_t> serializeFullScreen(bool fullScreen) {
    ByteWriter writer;
    writer.writeBytes(kMagic, 4);
    writer.writeInt32(fullScreen ? 1 : 0);
    return writer.bytes();
}

bool loadFullScreen() {
    return loadFullScreen(defaultUserFolder());
}

bool loadFullScreen(const String& folder) {
    const String path = userFilePath(folder, kFullScreenFile);
    const UserFileData data = readUserFile(path);
    if (!data.present) {
        return true;
    }
    const FullScreenFile file = parseFullScreen(data.bytes);
    keepDamagedCopy(path, data, file.status);
    // A stored 0 in a complete file is the one case that gives a window.
    return !file.valid || file.flag != 0;
}

bool saveFullScreen(Application* app) {
    return saveFullScreen(app, defaultUserFolder());
}

bool saveFullScreen(Application* app, const String& folder) {
    return writeUserFile(userFilePath(folder, kFullScreenFile),
                         serializeFullScreen(app->isFullScreen()));
}

void loadWindowState(Application* app) {
    loadWindowState(app, defaultUserFolder());
}

void loadWindowState(Application* app, const String& folder) {
    const String path = userFilePath(folder, kWindowFile);
    const UserFileData data = readUserFile(path);
    if (!data.present) {
        return;
    }
    const WindowStateFile file = parseWindowState(data.bytes);
    keepDamagedCopy(path, data, file.status);
    // Tested after keepDamagedCopy, so a damaged file is handed over even when the application is
    // full screen and nothing will be applied.
    if (!file.valid || !isWindowStateUsable(file.record) || app->isFullScreen()) {
        return;
    }
    // Values that passed the range check lie far below 2^24, so a float holds them exactly.
    const Vector3 position(static_cast<float>(file.record.x), static_cast<float>(file.record.y),
                           0.0f);
    const Vector3 size(static_cast<float>(file.record.width),
                       static_cast<float>(file.record.height), 0.0f);
    // The place goes before the size because WindowPlacement fits a size around the place it
    // already holds. In the other order the size would be fitted around the old place.
    app->setWindowPosition(position);
    app->setWindowSize(size);
}

bool saveWindowState(Application* app) {
    return saveWindowState(app, defaultUserFolder());
}

bool saveWindowState(Application* app, const String& folder) {
    // The viewport is not the windowed drawing area now, so writing it would lose the size to come
    // back to.
    if (app->isFullScreen()) {
        return true;
    }
    return writeUserFile(userFilePath(folder, kWindowFile),
                         serializeWindowState(currentWindowState(app)));
}

/*
 * Reads and writes the menu's three numbers as one small record. Parsing keeps two answers apart,
 * whether the bytes could be read and whether the values are usable, and the reading function
 * joins them before it touches the caller's choice.
 */
#include "records/MenuChoices.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

namespace {

const char kMagic[] = "BMS0";
const char kFileName[] = "Menu.dat";

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

} // namespace

MenuChoiceFile parseMenuChoices(const std::vector<uint8_t>& bytes) {
    MenuChoiceFile file;
    ByteReader reader(bytes.data(), bytes.size());
    if (!reader.expectMagic(kMagic, 4)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    // Read into a local, so that file.choices keeps its defaults unless all three values pass.
    MenuChoices read;
    if (!reader.readInt32(read.players) || !reader.readInt32(read.mode) ||
        !reader.readInt32(read.difficulty)) {
        file.status = {UserFileOutcome::Damaged, reader.offset()};
        return file;
    }
    // Complete speaks only of the bytes: a stored mode of 6 gives Complete with valid false.
    file.status = {UserFileOutcome::Complete, reader.offset()};
    file.valid =
        inRange(read.players, 0, 1) && inRange(read.mode, 0, 5) && inRange(read.difficulty, 0, 5);
    if (file.valid) {
        file.choices = read;
    }
    return file;
}

std::vector<uint8_t> serializeMenuChoices(const MenuChoices& choices) {
    ByteWriter writer;
    writer.writeBytes(kMagic, 4);
    writer.writeInt32(choices.players);
    writer.writeInt32(choices.mode);
    writer.writeInt32(choices.difficulty);
    return writer.bytes();
}

bool readMenuChoices(MenuChoices& out) {
    return readMenuChoices(out, defaultUserFolder());
}

bool readMenuChoices(MenuChoices& out, const String& folder) {
    const String path = userFilePath(folder, kFileName);
    const UserFileData data = readUserFile(path);
    if (!data.present) {
        return false;
    }
    MenuChoiceFile file = parseMenuChoices(data.bytes);
    if (!file.valid && file.status.outcome == UserFileOutcome::Complete) {
        // Values out of range: not accepted, so kept for a look.
        file.status.outcome = UserFileOutcome::Damaged;
    }
    // Comes before the early return, so a refused file is handed on too, with the status as
    // changed above.
    keepDamagedCopy(path, data, file.status);
    if (!file.valid) {
        return false;
    }
    out = file.choices;
    return true;
}

bool writeMenuChoices(const MenuChoices& choices) {
    return writeMenuChoices(choices, defaultUserFolder());
}

bool writeMenuChoices(const MenuChoices& choices, const String& folder) {
    return writeUserFile(userFilePath(folder, kFileName), serializeMenuChoices(choices));
}

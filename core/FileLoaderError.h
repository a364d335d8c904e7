#pragma once

// Why a file loader could not make an asset; thrown by value and caught by the loader thread,
// which then reports the asset as failed.
enum FileLoaderError {
    // The bytes could not be decoded as the kind of file the extension names.
    kFileLoaderBadData = 0,
    // The file could not be opened or read, or the package has no such member.
    kFileLoaderCannotOpen = 1,
    // No loader is registered for the file's extension.
    kFileLoaderNoLoader = 2,
};

#pragma once
// Replacing a file so that a crash or power loss at any moment leaves either the old or the
// new content: the text goes to a temporary file beside it, which is flushed to the device
// (fsync) and renamed over the old file; then the folder is flushed so the rename persists.
#include <filesystem>
#include <string>

namespace eng {

class AtomicFile {
public:
    // Replaces `file` by `text`. Returns an empty string on success, otherwise one line
    // naming the file and the cause (the old file is then untouched).
    static std::string Write(const std::filesystem::path& file, const std::string& text);
    // Removes temporary files beside `file` left by a write that was cut off.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);
};

} // namespace eng

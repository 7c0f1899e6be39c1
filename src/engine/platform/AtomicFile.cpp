/*
 * Replaces a file through a temporary beside it, and clears away temporaries that an interrupted
 * write left. Write creates, fills, flushes, closes and renames in that order; a failure up to the
 * rename removes the temporary and returns a message. Both methods build names from the same
 * infix, so cleaning finds what writing made.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {
namespace {

constexpr const char* kTemporaryInfix = ".tmp-";

// Reads errno, so it must be called before any other system call can overwrite it.
std::string Failure(const std::string& what, const std::filesystem::path& path) {
    return what + " '" + path.string() + "': " + std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop advances by what was taken: 10 bytes with 4
// accepted leaves 6 for the next round. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// A bare name such as "a.json" has no parent path, and an empty path cannot be opened as a folder.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

std::string AtomicFile::Write(const std::filesystem::path& file, const std::string& text) {
    // The process id keeps two processes writing the same file from sharing a temporary.
    const std::filesystem::path temp = file.string() + kTemporaryInfix + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", temp);
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        // The message is made first because close and unlink may change errno.
        const std::string error = Failure("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    if (::close(fd) != 0) {
        const std::string error = Failure("cannot write", temp);
        ::unlink(temp.c_str());
        return error;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string error = Failure("cannot replace", file);
        ::unlink(temp.c_str());
        return error;
    }
    // The new content is already in place here, so a folder that cannot be opened or flushed does
    // not turn the result into a failure.
    const int dirFd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

void AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string prefix = file.filename().string() + kTemporaryInfix;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(file), ec)) {
        // For "a.json" this matches "a.json.tmp-123", whatever process id follows the infix. If
        // the folder cannot be listed, the loop has no entries.
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace eng

/*
 * Writes a file through a temporary beside it and renames that over the target only after the data
 * is flushed to disk. Until Commit succeeds, the destructor closes and deletes the temporary, so
 * the target keeps its old contents. Open must come before Commit.
 */
#include "model/file_replacement.h"

#include <cerrno>
#include <cstring>

#include "platform/win32_types.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

unsigned long ProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

bool FlushToDisk(FILE* stream) {
    if (fflush(stream) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(stream)) == 0;
#else
    return fsync(fileno(stream)) == 0;
#endif
}

// The Windows runtime's rename will not replace an existing file.
bool RenameOver(const char* from, const char* to) {
#ifdef _WIN32
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return rename(from, to) == 0;
#endif
}

std::string Because(const char* what) { return std::string(what) + ": " + strerror(errno); }

}  // namespace

// The process id keeps two programs saving to the same name apart.
FileReplacement::FileReplacement(const char* file)
    : final(file), temporary(final + "." + std::to_string(ProcessId()) + ".tmp") {}

FileReplacement::~FileReplacement() {
    if (stream != nullptr) fclose(stream);
    if (created && !committed) remove(temporary.c_str());
}

FILE* FileReplacement::Open(std::string* reason) {
    stream = fopen(temporary.c_str(), "wb");
    created = stream != nullptr;
    if (!created) *reason = Because("cannot create a temporary file beside it");
    return stream;
}

bool FileReplacement::Commit(std::string* reason) {
    if (stream == nullptr) {
        *reason = "no temporary file is open";
        return false;
    }
    // ferror catches write errors from earlier calls on the stream.
    bool written = !ferror(stream) && FlushToDisk(stream);
    if (!written) *reason = Because("cannot be written");
    // A close can still report a deferred write error. It replaces the reason only when nothing
    // had failed before.
    if (fclose(stream) != 0 && written) {
        written = false;
        *reason = Because("cannot be written");
    }
    // Cleared so that the destructor does not close the stream a second time.
    stream = nullptr;
    if (!written) return false;
    if (!RenameOver(temporary.c_str(), final.c_str())) {
        *reason = "the temporary file cannot be renamed to it";
        return false;
    }
    // Keeps the destructor from removing the temporary's name.
    committed = true;
    return true;
}

#include "saved/file_replacement.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/file_open.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Names tried before giving up: a taken name is someone else's file or link.
constexpr int kNameAttempts = 16;

bool FlushToDisk(FILE* stream) {
    if (fflush(stream) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(stream)) == 0;
#else
    return fsync(fileno(stream)) == 0;
#endif
}

std::string Because(const char* what) { return std::string(what) + ": " + strerror(errno); }

// The folder part of the file's name, its separator kept: "" for a name in
// the current folder.
std::string FolderOf(const std::string& file) {
#ifdef _WIN32
    size_t end = file.find_last_of("\\/");
    // "D:name" is in the current folder of drive D:.
    if (end == std::string::npos && file.size() >= 2 && file[1] == ':') end = 1;
#else
    // A host name may hold "\": only "/" separates.
    size_t end = file.rfind('/');
#endif
    return end == std::string::npos ? std::string() : file.substr(0, end + 1);
}

uint64_t RandomNumber() {
    try {
        std::random_device device;
        return (uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        // No source of randomness: the exclusive create still keeps a
        // guessed name from being written through.
        static uint64_t counter = 0;
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
                   0x9E3779B97F4A7C15u +
               ++counter;
    }
}

// Short whatever the final name's length, so that a final name of the
// longest a folder allows still has a temporary beside it; hidden on the
// host by its leading dot.
std::string TemporaryNameIn(const std::string& folder) {
    char name[24];
    snprintf(name, sizeof name, ".vm%016llx", static_cast<unsigned long long>(RandomNumber()));
    return folder + name;
}

}  // namespace

FileReplacement::FileReplacement(const char* file) : final(file) {}

FileReplacement::~FileReplacement() {
    if (stream != nullptr) fclose(stream);
    if (created && !committed) remove(temporary.c_str());
}

FILE* FileReplacement::Open(std::string* reason) {
    const std::string folder = FolderOf(final);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = TemporaryNameIn(folder);
        stream = CreateNewFile(temporary.c_str());
        if (stream != nullptr) {
            created = true;
            return stream;
        }
        if (errno != EEXIST) break;
    }
    *reason = Because("cannot create a temporary file beside it");
    temporary.clear();
    return nullptr;
}

bool FileReplacement::Commit(std::string* reason) {
    if (stream == nullptr) {
        *reason = "no temporary file is open";
        return false;
    }
    bool written = !ferror(stream) && FlushToDisk(stream);
    if (!written) *reason = Because("cannot be written");
    if (fclose(stream) != 0 && written) {
        written = false;
        *reason = Because("cannot be written");
    }
    stream = nullptr;
    if (!written) return false;
    if (!ReplaceByRename(temporary.c_str(), final.c_str())) {
        *reason = Because("the temporary file cannot be renamed to it");
        return false;
    }
    committed = true;
    return true;
}

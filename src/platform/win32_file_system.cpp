// The file system on Windows, with the promises of the POSIX one: a save
// writes a complete new file beside the old one, flushes it, and puts it in
// place with ReplaceFileW, which keeps the old file's attributes, ACL and
// streams. A file another program holds open for writing (the game, DOSBox)
// is refused at the open: no share mode lets writes in while this one is at it.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/file_system.hpp"
#include "platform/memory_byte_file.hpp"
#include "platform/named_temporary.hpp"
#include "platform/win32_text.hpp"

namespace velkaro::platform {

namespace {

using win32::failure;
using win32::programPath;
using win32::shownPath;
using win32::utf8;
using win32::widePath;

// Owns one Win32 handle and closes it at the end of its life. INVALID_HANDLE_VALUE marks the empty
// state, as it is what CreateFileW returns on failure. Copying is deleted because two owners would
// close the same handle twice.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Resetting h_ makes a second close() do nothing, so Win32NewFile::link can close early and
    // the destructors can still run after it.
    void close() {
        if (valid()) ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// Nanoseconds since 1970 of a FILETIME (100 ns steps since 1601).
std::int64_t unixNs(FILETIME t) {
    // Widened to 64 bits before the shift, which would otherwise push the high part out: high 1
    // and low 2 give 4294967298.
    const std::uint64_t ticks = (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    constexpr std::int64_t kTicksTo1970 = 116444736000000000;
    // The subtraction is signed, so a time before 1970 comes out negative: one tick before it
    // gives -100.
    return (static_cast<std::int64_t>(ticks) - kTicksTo1970) * 100;
}

// `info` comes from the opened file, which is the target when the name is a link, so the caller
// has to say separately whether the name itself is one. Owner, group and bornNs are not set here
// and keep the defaults of FileIdentity.
FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info, bool reparsePoint) {
    FileIdentity id;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    id.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    id.modifiedNs = unixNs(info.ftLastWriteTime);
    // The read-only attribute is the one permission carried over. Win32NewFile::setAttributes
    // finds it again by testing the write bits 0222.
    id.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    id.links = info.nNumberOfLinks;
    id.symlink = reparsePoint;
    return id;
}

// Serves both file classes. With `atOffset` each call names its position. Without it `offset` has
// no effect and WriteFile goes on at the handle's own file position, so successive writes to a new
// file follow one another.
Status writeAll(HANDLE h, const std::string& path, std::uint64_t offset,
                std::span<const std::uint8_t> data, bool atOffset) {
    std::size_t done = 0;
    while (done < data.size()) {
        // WriteFile counts in 32 bits. Pieces of at most 1 GiB keep the cast from cutting the
        // size: 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 30));
        OVERLAPPED at{};
        // The position is split into two 32-bit halves: 5 GiB is 0x140000000, so Offset gets
        // 0x40000000 and OffsetHigh gets 1.
        const std::uint64_t where = offset + done;
        at.Offset = static_cast<DWORD>(where);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD put = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &put, atOffset ? &at : nullptr))
            return failure("Cannot write " + shownPath(path), ::GetLastError());
        done += put;
    }
    return Status::success();
}

// FlushFileBuffers needs a handle with write access, which is why Win32ByteFile::flush succeeds
// without coming here when the file is open for reading only.
Status flushHandle(HANDLE h, const std::string& path) {
    if (!::FlushFileBuffers(h))
        return failure("Cannot save " + shownPath(path) + " to disk", ::GetLastError());
    return Status::success();
}

// An existing file whose size is fixed at the open. Reads and writes are checked against size_, so
// write() changes bytes in place. Each transfer names its offset, so no call depends on where an
// earlier one stopped.
class Win32ByteFile final : public ByteFile {
public:
    Win32ByteFile(HANDLE h, std::string path, std::uint64_t size, bool writable)
        : h_(h), path_(std::move(path)), size_(size), writable_(writable) {}

    std::uint64_t size() const override { return size_; }

    // Fills the whole of `out` or fails; after a failure its front part may already hold data. The
    // range is checked first, so a request that does not fit reads nothing.
    Status read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (Status range = checkFileRange("read", offset, out.size(), size_); !range)
            return Status::failure("Cannot read " + shownPath(path_) + ": " + range.message);
        std::size_t done = 0;
        while (done < out.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1 << 30));
            OVERLAPPED at{};
            const std::uint64_t where = offset + done;
            at.Offset = static_cast<DWORD>(where);
            at.OffsetHigh = static_cast<DWORD>(where >> 32);
            DWORD got = 0;
            if (!::ReadFile(h_.get(), out.data() + done, chunk, &got, &at)) {
                const DWORD error = ::GetLastError();
                // With an OVERLAPPED offset, reading at the end of the file is reported as this
                // error instead of a success with 0 bytes. It is let through with `got` still 0,
                // so both forms end in the check below.
                if (error != ERROR_HANDLE_EOF)
                    return failure("Cannot read " + shownPath(path_), error);
            }
            // Stops a loop that could not advance. If a file of 100 bytes was cut to 60 after the
            // open, a read of all 100 gets 60, then 0, and the message says it ended at 60.
            if (got == 0)
                return Status::failure("Cannot read " + shownPath(path_) + ": the file ended at " +
                                       std::to_string(offset + done) + " while it was open");
            done += got;
        }
        return Status::success();
    }

    Status write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (!writable_)
            return Status::failure("Cannot write " + shownPath(path_) +
                                   ": it is open for reading only");
        if (Status range = checkFileRange("write", offset, data.size(), size_); !range)
            return Status::failure("Cannot write " + shownPath(path_) + ": " + range.message);
        return writeAll(h_.get(), path_, offset, data, true);
    }

    Status flush() override { return writable_ ? flushHandle(h_.get(), path_) : Status::success(); }

private:
    Handle h_;
    std::string path_;
    std::uint64_t size_;
    bool writable_;
};

// A new file under its temporary name, removed when it is dropped unnamed.
class Win32NewFile final : public NewFile {
public:
    Win32NewFile(HANDLE h, std::string directory, std::string path)
        : h_(h), directory_(std::move(directory)), path_(std::move(path)) {}
    // The handle goes first: create() opened it with share mode 0, and DeleteFileW would be
    // refused while it is open.
    ~Win32NewFile() override {
        h_.close();
        if (!named_) ::DeleteFileW(widePath(path_).c_str());
    }

    Status write(std::span<const std::uint8_t> data) override {
        return writeAll(h_.get(), path_, 0, data, false);
    }

    // Owner and group stay those of the user: Windows keeps the ACL of the
    // replaced file itself, through ReplaceFileW.
    Status setAttributes(const FileIdentity& like, bool) override {
        // Only remembered here and applied in link(), because DeleteFileW refuses a read-only file
        // and the destructor could then not remove the temporary. 0444 has none of the bits 0222
        // and counts as read-only; 0644 has one and does not.
        readOnly_ = (like.mode & 0222) == 0;
        return Status::success();
    }

    Status flush() override { return flushHandle(h_.get(), path_); }

    // The handle has to be closed before the move, since its share mode of 0 would block it. That
    // ends writing: write() and flush() must be done by now, whether or not the move succeeds.
    // After a failed move the destructor deletes the temporary.
    Status link(const std::string& name) override {
        const std::string target = joinPath(directory_, name);
        h_.close();
        // Without MOVEFILE_REPLACE_EXISTING an existing file of that name stays.
        if (!::MoveFileExW(widePath(path_).c_str(), widePath(target).c_str(),
                           MOVEFILE_WRITE_THROUGH))
            return failure("Cannot name " + shownPath(target), ::GetLastError());
        // Set before the attribute step: if that step fails, the file already has its final name
        // and stays, although the call reports a failure.
        named_ = true;
        if (readOnly_ && !::SetFileAttributesW(widePath(target).c_str(), FILE_ATTRIBUTE_READONLY))
            return failure("Cannot make " + shownPath(target) + " read-only", ::GetLastError());
        return Status::success();
    }

private:
    Handle h_;
    std::string directory_;
    std::string path_;
    bool named_ = false;
    bool readOnly_ = false;
};

// Another Velkaro's write lock: a byte range far past any file's end, which
// no read or write ever touches (Windows locks bind every reader and writer
// of their range, not only programs that lock).
constexpr std::uint64_t kLockOffset = 0x7FFFFFFFFFFFFFF0ull;

// Holds the lock for as long as the object lives. The destructor body unlocks while h_ is still
// open; the member closes the handle only afterwards.
class Win32FileLock final : public FileLock {
public:
    explicit Win32FileLock(HANDLE h) : h_(h) {}
    ~Win32FileLock() override {
        OVERLAPPED at{};
        // Must name exactly the range lockFile took: one byte, with 0xFFFFFFF0 in the low half and
        // 0x7FFFFFFF in the high half.
        at.Offset = static_cast<DWORD>(kLockOffset);
        at.OffsetHigh = static_cast<DWORD>(kLockOffset >> 32);
        ::UnlockFileEx(h_.get(), 0, 1, 0, &at);
    }

private:
    Handle h_;
};

// Stops at the root, whose own '/' is part of its meaning. An empty path fails the size test, so
// back() is not called on it.
std::string stripTrailingSeparators(std::string path) {
    while (path.size() > pathRootLength(path) && path.back() == '/') path.pop_back();
    return path;
}

// Has no data members; the files and locks it hands out own their handles. Paths go through
// widePath on the way to the system and come back through programPath or utf8. A save takes
// create() for the new file, its link() for a name, and replace() to put it over the old one.
class Win32FileSystem final : public FileSystem {
public:
    std::string currentDirectory() const override {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            // The result has two meanings: the length without the terminating zero when the path
            // fitted, or the size needed including that zero when it did not. A path of 300
            // characters first gives 301, and after the buffer has grown to 301 it gives 300,
            // which is below the size and ends the loop.
            const DWORD n =
                ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
            if (n == 0) return ".";
            if (n < buffer.size()) {
                buffer.resize(n);
                return stripTrailingSeparators(programPath(buffer));
            }
            // Asked again in a loop, not just once more, because the directory may change to a
            // longer one between two calls.
            buffer.resize(n);
        }
    }

    Status setCurrentDirectory(const std::string& path) override {
        if (!::SetCurrentDirectoryW(widePath(path).c_str()))
            return failure("Cannot change to directory " + shownPath(path), ::GetLastError());
        return Status::success();
    }

    // Every drive letter in use, those without a disk too: their folder list
    // says it cannot be read.
    std::vector<std::string> drives() const override {
        std::wstring buffer(256, L'\0');
        DWORD n = ::GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
        // A result above the buffer's size is the size needed, and nothing usable was stored; the
        // list is fetched again into a larger buffer.
        if (n > buffer.size()) {
            buffer.resize(n);
            n = ::GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
        }
        std::vector<std::string> out;
        // The system gives the roots one after another, each ended by a zero, with an empty one
        // closing the list. `end` is the zero after the current root, so the next begins at end +
        // 1. A failed call gives n = 0 and an empty result.
        for (std::size_t at = 0; at < n && buffer[at] != L'\0';) {
            const std::size_t end = buffer.find(L'\0', at);
            std::string drive = programPath(std::wstring_view(buffer).substr(at, end - at));
            if (!drive.empty() && drive.back() != '/') drive += '/';
            // Works in ASCII on the letter alone: 'c' less the 32 between 'a' and 'A' is 'C'.
            if (!drive.empty() && drive[0] >= 'a' && drive[0] <= 'z') drive[0] -= 'a' - 'A';
            out.push_back(std::move(drive));
            at = end + 1;
        }
        return out;
    }

    // A path whose root is at most one character long names no drive, so the current directory
    // supplies it. A root of two characters gets a '/', and a letter is made a capital only when
    // the root is then three long: "c:" becomes "C:/", while a longer root keeps its case.
    std::string driveOf(const std::string& path) const override {
        const std::string full = pathRootLength(path) > 1 ? path : currentDirectory();
        std::string root = full.substr(0, pathRootLength(full));
        if (root.size() == 2) root += '/';
        if (!root.empty() && root[0] >= 'a' && root[0] <= 'z' && root.size() == 3)
            root[0] -= 'a' - 'A';
        return root;
    }

    std::optional<std::vector<DirEntry>> list(const std::string& directory,
                                              Status* why) const override {
        WIN32_FIND_DATAW found{};
        const std::wstring pattern = widePath(joinPath(directory, "*"));
        HANDLE h = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        std::vector<DirEntry> entries;
        // Finding nothing counts as an empty folder only when `directory` is a root and nothing
        // more, that is, when pathRootLength covers its whole length. Then the empty list is
        // returned as a success.
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            // An empty drive root has not even "." to list.
            if (error != ERROR_FILE_NOT_FOUND || pathRootLength(directory) != directory.size()) {
                if (why) *why = failure("Cannot read directory " + shownPath(directory), error);
                return std::nullopt;
            }
        } else {
            DWORD error = ERROR_NO_MORE_FILES;
            do {
                std::string name = utf8(found.cFileName);
                // In a do loop `continue` goes to the condition at the bottom, so the next entry
                // is still fetched.
                if (name == "." || name == "..") continue;
                entries.push_back(
                    {std::move(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
            } while (::FindNextFileW(h, &found) ||
                     (error = ::GetLastError()) != ERROR_NO_MORE_FILES);
            ::FindClose(h);
            if (error != ERROR_NO_MORE_FILES) {
                if (why) *why = failure("Cannot read directory " + shownPath(directory), error);
                return std::nullopt;
            }
        }
        // Gives an order that does not depend on the file system. It compares bytes, so "B" comes
        // before "a".
        std::sort(entries.begin(), entries.end(),
                  [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
        if (why) *why = Status::success();
        return entries;
    }

    // Only a plain name is looked up, so `name` cannot lead into another folder. A directory that
    // cannot be read gives the same empty answer as a missing file, since the reason is not asked
    // for.
    std::optional<std::string> findFile(const std::string& directory,
                                        const std::string& name) const override {
        if (!isPlainFileName(name)) return std::nullopt;
        std::optional<std::vector<DirEntry>> entries = list(directory, nullptr);
        if (!entries) return std::nullopt;
        return pickListedFile(*entries, name, [](const DirEntry&) { return true; });
    }

    std::unique_ptr<ByteFile> open(const std::string& path, OpenMode mode, Status* why) override {
        // The mode also decides the sharing. A writable open leaves out FILE_SHARE_WRITE, so it
        // fails while another program has the file open for writing and keeps such opens out
        // afterwards; an open for reading lets other writers in.
        const bool writable = mode == OpenMode::ReadWrite;
        // Others may read meanwhile, and the save may replace the file under
        // this handle (FILE_SHARE_DELETE); no one else may write to it.
        HANDLE h = ::CreateFileW(
            widePath(path).c_str(), writable ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_DELETE | (writable ? 0 : FILE_SHARE_WRITE), nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (why) *why = failure("Cannot open " + shownPath(path), ::GetLastError());
            return nullptr;
        }
        // CreateFileW opens consoles, pipes and devices too, but Win32ByteFile needs a fixed size
        // and reads at offsets, which a disk file has. `h` is still a bare handle here, so each
        // refusal has to close it by hand.
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::CloseHandle(h);
            if (why)
                *why = Status::failure("Cannot open " + shownPath(path) +
                                       ": it is not a regular file");
            return nullptr;
        }
        // Refused whoever asks: an administrator's handle would write it anyway.
        if (writable && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
            ::CloseHandle(h);
            if (why) *why = failure("Cannot open " + shownPath(path), ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (why) *why = Status::success();
        // Taken from the open handle, not from the path, so it belongs to this very file even if
        // the name has since been given to another. The new object takes over the handle.
        const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        return std::make_unique<Win32ByteFile>(h, path, size, writable);
    }

    // Looks twice: GetFileAttributesW describes the name itself, while the handle leads through a
    // link to its target. The identity is therefore the target's, and only `symlink` speaks of the
    // name.
    std::optional<FileIdentity> identify(const std::string& path, Status* why) const override {
        const std::wstring name = widePath(path);
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        // Access 0 asks for metadata only, so a file that others hold open without sharing can
        // still be looked at. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a
        // directory.
        Handle h(::CreateFileW(name.c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (attributes == INVALID_FILE_ATTRIBUTES || !h.valid() ||
            !::GetFileInformationByHandle(h.get(), &info)) {
            if (why) *why = failure("Cannot look at " + shownPath(path), ::GetLastError());
            return std::nullopt;
        }
        if (why) *why = Status::success();
        return identityOf(info, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
    }

    // Named for the file it is made for, as on POSIX systems without unnamed
    // files: a load of that file removes what a stopped run left.
    std::unique_ptr<NewFile> create(const std::string& directory, const std::string& forName,
                                    Status* why) override {
        // Shared by all calls and atomic, so two threads never get the same number. It is not
        // reset, and a name that was taken is passed over by the next number.
        static std::atomic<std::uint64_t> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string path = joinPath(directory, namedTemporaryName(forName, ++counter));
            // CREATE_NEW fails when the name exists, so checking and creating are one step and no
            // other file is ever opened or emptied. Share mode 0 keeps everyone else out until the
            // handle is closed.
            HANDLE h = ::CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                if (why) *why = Status::success();
                return std::make_unique<Win32NewFile>(h, directory, path);
            }
            const DWORD error = ::GetLastError();
            // Only a taken name is worth another number; a missing folder or a refused access
            // would fail the same way each time.
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                if (why) *why = failure("Cannot create a file in " + shownPath(directory), error);
                return nullptr;
            }
        }
        if (why)
            *why = Status::failure("Cannot create a file in " + shownPath(directory) +
                                   ": every temporary name is taken");
        return nullptr;
    }

    std::unique_ptr<FileLock> lockForWriting(const std::string& path, Status* why) override {
        return lockFile(path, LOCKFILE_EXCLUSIVE_LOCK, why);
    }

    std::unique_ptr<FileLock> lockForReading(const std::string& path, Status* why) override {
        return lockFile(path, 0, why);
    }

    // The lock byte taken exclusively (`flags` LOCKFILE_EXCLUSIVE_LOCK) by a
    // writer, shared by readers.
    std::unique_ptr<FileLock> lockFile(const std::string& path, DWORD flags, Status* why) {
        // A steady clock, so that setting the system time neither shortens nor stretches the wait.
        // The deadline is tested after an attempt, so at least one is always made.
        const auto deadline = std::chrono::steady_clock::now() + kLongestLockWait;
        for (;;) {
            // Opened anew in each round, because a save may have put another file under this path
            // while the lock was awaited. Full sharing keeps this handle from blocking the opens
            // and replacements of others, and read access is enough for LockFileEx even when the
            // lock is exclusive.
            HANDLE h = ::CreateFileW(widePath(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                if (why) *why = failure("Cannot open " + shownPath(path), ::GetLastError());
                return nullptr;
            }
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(kLockOffset);
            at.OffsetHigh = static_cast<DWORD>(kLockOffset >> 32);
            // LOCKFILE_FAIL_IMMEDIATELY returns at once when the byte is held; without it the call
            // would block and the deadline could not be kept. On success the lock object takes
            // over the handle.
            if (::LockFileEx(h, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
                if (why) *why = Status::success();
                return std::make_unique<Win32FileLock>(h);
            }
            const DWORD error = ::GetLastError();
            ::CloseHandle(h);
            // A file system without locks (some network shares): nothing to wait for.
            if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
                if (why) *why = Status::success();
                // A plain FileLock that holds no handle. The caller goes on as if locked, because
                // null would mean failure.
                return std::make_unique<FileLock>();
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                // kFileBusy goes along as the code, which sets this case apart from an open that
                // failed.
                if (why)
                    *why = Status::failure(shownPath(path) + " is being written by another program",
                                           kFileBusy);
                return nullptr;
            }
            std::this_thread::sleep_for(kLockPollEvery);
        }
    }

    // ReplaceFileW keeps what the replaced file had (attributes, ACL, named
    // streams, its creation time); where there is none to replace, or the
    // volume cannot (FAT on a stick), a write-through move does it.
    Status replace(const std::string& from, const std::string& to) override {
        // Both names are converted once, as the move below may need them again. ReplaceFileW takes
        // the file to be replaced first and the new one second, the reverse of MoveFileExW.
        const std::wstring source = widePath(from);
        const std::wstring target = widePath(to);
        if (::ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                           nullptr))
            return Status::success();
        // Kept in a variable because it is tested several times and then reported. Errors other
        // than the refusals below go on to the move, whose own error is the one returned if that
        // fails too.
        const DWORD error = ::GetLastError();
        // A refusal is the file's own (read-only, in use): never forced.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
            error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED)
            return failure("Cannot replace " + shownPath(to), error);
        if (!::MoveFileExW(source.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return failure("Cannot rename " + shownPath(from) + " to " + shownPath(to),
                           ::GetLastError());
        return Status::success();
    }

    // Windows makes a name change durable with the move itself
    // (MOVEFILE_WRITE_THROUGH); a folder has no flush of its own.
    Status syncDirectory(const std::string&) override { return Status::success(); }

    // Inside this class the bare name shownPath finds this method, which hides the function from
    // win32; without the prefix it would call itself without end.
    std::string shownPath(const std::string& path) const override { return win32::shownPath(path); }

    Status remove(const std::string& path) override {
        if (!::DeleteFileW(widePath(path).c_str()))
            return failure("Cannot delete " + shownPath(path), ::GetLastError());
        return Status::success();
    }
};

}  // namespace

FileSystem& realFileSystem() {
    // Made at the first call and kept until the program ends, so the reference stays valid and
    // code that runs during start-up can use it too.
    static Win32FileSystem fileSystem;
    return fileSystem;
}

// Windows has no unnamed files: every new file is a named temporary.
FileSystem& realFileSystemWithNamedTemporaries() { return realFileSystem(); }

}  // namespace velkaro::platform

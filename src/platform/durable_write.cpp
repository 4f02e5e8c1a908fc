#include "platform/durable_write.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/named_temporary.hpp"
#include "platform/write_journal.hpp"

namespace velkaro::platform {

namespace {

// The name the complete new file has for the moment before it is renamed over
// the old one; it carries the process id, so that a load can tell a copy of a
// program that was stopped from one that is still at work.
std::string replacementNameFor(const std::string& name) {
    return leftOverPrefixFor(name) + std::to_string(::getpid()) + ".new";
}

// Where the journal of a file goes when its own directory takes no new
// file: the user's state directory, named for the file's device and inode.
std::string spareJournalDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (state != nullptr && *state == '/') {
        base = state;
    } else if (home != nullptr && *home == '/') {
        base = joinPath(home, ".local/state");
    } else {
        return {};
    }
    return joinPath(base, "velkaro/journals");
}

std::string spareJournalName(const FileIdentity& id) {
    return std::to_string(id.device) + "-" + std::to_string(id.inode) + ".journal";
}

// Makes `directory` and the ones above it, for the user alone.
bool makeDirectories(const std::string& directory) {
    std::string at;
    std::size_t from = 0;
    while (from < directory.size()) {
        const std::size_t slash = std::min(directory.find('/', from + 1), directory.size());
        at = directory.substr(0, slash);
        from = slash;
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The journals that may stand for `path`: beside it, and in the spare place.
std::vector<std::string> journalPathsFor(FileSystem& fs, const std::string& path) {
    std::vector<std::string> paths = {joinPath(directoryOf(path), journalNameFor(nameOf(path)))};
    const std::string spare = spareJournalDirectory();
    if (const auto id = fs.identify(path); id && !spare.empty())
        paths.push_back(joinPath(spare, spareJournalName(*id)));
    return paths;
}

WriteOutcome failed(Status st, DiskState state = DiskState::Old, std::string leftOver = {}) {
    return {std::move(st), state, std::move(leftOver)};
}

// Removes a file the write made; its path when that fails, for the user.
std::string removeMade(FileSystem& fs, const std::string& path) {
    return fs.remove(path) ? std::string{} : path;
}

Status readWhole(ByteFile& file, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(file.size()));
    return file.read(0, out);
}

WriteOutcome replaceByRename(FileSystem& fs, const std::string& path, const FileIdentity& id,
                             std::span<const std::uint8_t> contents, bool& inPlaceInstead) {
    const std::string directory = directoryOf(path);
    Status why;
    std::unique_ptr<NewFile> made = fs.create(directory, nameOf(path), &why);
    if (!made) {
        inPlaceInstead = why.error == EACCES || why.error == EPERM;
        return failed(why);
    }
    if (Status st = made->write(contents); !st) return failed(st);
    if (Status st = made->setAttributes(id, true); !st) {
        inPlaceInstead = st.error == EPERM;
        return failed(st);
    }
    if (Status st = made->flush(); !st) return failed(st);
    const std::string copy = joinPath(directory, replacementNameFor(nameOf(path)));
    // A copy of this process id is of an earlier run that was stopped.
    if (fs.identify(copy)) fs.remove(copy);
    if (Status st = made->link(nameOf(copy)); !st) return failed(st);
    made.reset();
    if (Status st = fs.replace(copy, path); !st)
        return failed(st, DiskState::Old, removeMade(fs, copy));
    if (Status st = fs.syncDirectory(directory); !st) return failed(st, DiskState::OldOrNew);
    return {};
}

// Puts the old bytes of every range back and flushes; true when all of it worked.
bool putBack(ByteFile& file, const WriteJournal& journal) {
    bool ok = true;
    for (const JournalRange& r : journal.ranges) ok = file.write(r.offset, r.oldBytes).ok && ok;
    return file.flush().ok && ok;
}

WriteOutcome writeBehindJournal(FileSystem& fs, const std::string& path, ByteFile& file,
                                std::span<const std::uint8_t> contents) {
    const std::string directory = directoryOf(path);
    if (file.size() != contents.size())
        return failed(Status::failure("Cannot write " + path + " in place: it is " +
                                      std::to_string(file.size()) + " bytes, the new contents " +
                                      std::to_string(contents.size())));
    std::vector<std::uint8_t> current;
    if (Status st = readWhole(file, current); !st) return failed(st);
    const WriteJournal journal = journalOf(current, contents);
    if (journal.ranges.empty()) return {};

    std::string journalDirectory = directory;
    std::string journalPath = joinPath(directory, journalNameFor(nameOf(path)));
    {
        Status why;
        std::unique_ptr<NewFile> made = fs.create(directory, nameOf(journalPath), &why);
        if (!made && (why.error == EACCES || why.error == EPERM)) {
            // A directory that takes no new file: the journal goes to the user's own.
            const std::string spare = spareJournalDirectory();
            const std::optional<FileIdentity> id = fs.identify(path);
            if (!spare.empty() && id && makeDirectories(spare)) {
                journalDirectory = spare;
                journalPath = joinPath(spare, spareJournalName(*id));
                made = fs.create(spare, nameOf(journalPath), &why);
            }
        }
        if (!made) return failed(why);
        const std::vector<std::uint8_t> bytes = encodeJournal(journal);
        if (Status st = made->write(bytes); !st) return failed(st);
        if (Status st = made->flush(); !st) return failed(st);
        if (Status st = made->link(nameOf(journalPath)); !st) return failed(st);
    }
    if (Status st = fs.syncDirectory(journalDirectory); !st)
        return failed(st, DiskState::Old, removeMade(fs, journalPath));

    Status st;
    for (const JournalRange& r : journal.ranges) {
        st = file.write(r.offset, r.newBytes);
        if (!st) break;
    }
    if (st) st = file.flush();
    if (!st) {
        // The journal stays for the next load where the old bytes are not sure to be back.
        if (!putBack(file, journal)) return failed(st, DiskState::Unknown, journalPath);
        return failed(st, DiskState::Old, removeMade(fs, journalPath));
    }
    // A journal left now is harmless (a load finds the new bytes and drops
    // it), but it is a file the user did not ask for.
    if (Status removed = fs.remove(journalPath); !removed)
        return failed(removed, DiskState::New, journalPath);
    fs.syncDirectory(journalDirectory);
    return {};
}

// Temporaries and replacement copies beside `path`, and the temporaries of
// its journal, whose program is no longer running.
void removeStaleCopies(FileSystem& fs, const std::string& path) {
    const std::string directory = directoryOf(path);
    const std::string name = nameOf(path);
    const std::string journal = journalNameFor(name);
    const auto entries = fs.list(directory);
    if (!entries) return;
    for (const DirEntry& e : *entries)
        if (!e.isDirectory &&
            (isLeftOverOf(name, e.name, true) || isLeftOverOf(journal, e.name, true)))
            fs.remove(joinPath(directory, e.name));
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

WriteOutcome replaceContents(FileSystem& fs, const std::string& path,
                             std::span<const std::uint8_t> contents) {
    // Opened for writing first: a file the user may not write is refused,
    // not replaced.
    Status why;
    std::unique_ptr<ByteFile> file = fs.open(path, OpenMode::ReadWrite, &why);
    if (!file) return failed(why);
    const std::optional<FileIdentity> id = fs.identify(path, &why);
    if (!id) return failed(why);
    // Its old bytes are to be put back first, by a load.
    for (const std::string& journal : journalPathsFor(fs, path))
        if (fs.identify(journal))
            return failed(Status::failure("Cannot write " + path + ": the journal " + journal +
                                          " of a save that did not finish is there"));
    if (id->links == 1 && !id->symlink) {
        bool inPlaceInstead = false;
        WriteOutcome renamed = replaceByRename(fs, path, *id, contents, inPlaceInstead);
        if (renamed.ok() || !inPlaceInstead) return renamed;
    }
    return writeBehindJournal(fs, path, *file, contents);
}

WriteOutcome createWithContents(FileSystem& fs, const std::string& directory,
                                const std::string& name, std::span<const std::uint8_t> contents,
                                const FileIdentity& like) {
    // The temporaries of an earlier attempt that was killed: nothing loads a
    // file that was never made, so they would stay for good.
    removeStaleCopies(fs, joinPath(directory, name));
    Status why;
    std::unique_ptr<NewFile> made = fs.create(directory, name, &why);
    if (!made) return failed(why);
    // The permissions after the writing: a copy of a read-only file is one too.
    if (Status st = made->write(contents); !st) return failed(st);
    if (Status st = made->setAttributes(like, false); !st) return failed(st);
    if (Status st = made->flush(); !st) return failed(st);
    if (Status st = made->link(name); !st) return failed(st);
    made.reset();
    const std::string path = joinPath(directory, name);
    if (Status st = fs.syncDirectory(directory); !st)
        return failed(st, DiskState::Old, removeMade(fs, path));
    return {};
}

Recovery recoverInterruptedWrite(FileSystem& fs, const std::string& path) {
    removeStaleCopies(fs, path);
    std::string journalPath;
    for (const std::string& candidate : journalPathsFor(fs, path))
        if (journalPath.empty() && fs.identify(candidate)) journalPath = candidate;
    if (journalPath.empty()) return {};
    Recovery out;
    auto fail = [&](const std::string& why) {
        out.status = Status::failure("Cannot put back " + nameOf(path) +
                                     " as it was before a save that did not finish: " + why);
        return out;
    };
    std::vector<std::uint8_t> bytes;
    {
        Status why;
        std::unique_ptr<ByteFile> j = fs.open(journalPath, OpenMode::ReadOnly, &why);
        if (!j) return fail(why.message);
        if (Status st = readWhole(*j, bytes); !st) return fail(st.message);
    }
    const std::optional<WriteJournal> journal = decodeJournal(bytes);
    // Only a complete journal is ever given its name: a damaged one was never
    // acted on, or belongs to nothing.
    if (!journal) {
        if (Status st = fs.remove(journalPath); !st) return fail(st.message);
        return out;
    }
    Status why;
    std::unique_ptr<ByteFile> file = fs.open(path, OpenMode::ReadWrite, &why);
    if (!file) return fail(why.message);
    if (file->size() != journal->fileSize)
        return fail("it is " + std::to_string(file->size()) + " bytes, the journal " + journalPath +
                    " says " + std::to_string(journal->fileSize));
    bool allNew = true, allOld = true;
    for (const JournalRange& r : journal->ranges) {
        std::vector<std::uint8_t> now(r.newBytes.size());
        if (Status st = file->read(r.offset, now); !st) return fail(st.message);
        allNew = allNew && now == r.newBytes;
        allOld = allOld && now == r.oldBytes;
    }
    // All new: the write finished and only the journal's removal did not;
    // all old: it was stopped before its first byte.
    if (!allNew && !allOld) {
        if (!putBack(*file, *journal)) return fail("writing the old bytes failed");
        out.restored = true;
    }
    if (Status st = fs.remove(journalPath); !st) return fail(st.message);
    fs.syncDirectory(directoryOf(journalPath));
    return out;
}

std::string afterFailedWrite(const WriteOutcome& out, const std::string& unchanged) {
    const std::string& left = out.leftOver;
    switch (out.state) {
        case DiskState::Unknown:
            return "\rThe state of the file on disk is unknown. When it is next loaded, " + left +
                   " sets it right.";
        case DiskState::New:
            return "\rThe file holds the new contents.\r" + left + " is left behind.";
        case DiskState::OldOrNew:
            return "\rThe file holds the new contents; whether the disk has them is unknown." +
                   (left.empty() ? std::string{} : "\r" + left + " is left behind.");
        case DiskState::Old: break;
    }
    return left.empty() ? unchanged : unchanged + "\r" + left + " is left behind.";
}

}  // namespace velkaro::platform

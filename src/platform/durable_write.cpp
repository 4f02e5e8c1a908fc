#include "platform/durable_write.hpp"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/named_temporary.hpp"
#include "platform/process_state.hpp"
#include "platform/write_journal.hpp"

namespace velkaro::platform {

namespace {

// The name the complete new file has for the moment before it is renamed over
// the old one; it carries the process id, so that a load can tell a copy of a
// program that was stopped from one that is still at work.
std::string replacementNameFor(const std::string& name) {
    return leftOverPrefixFor(name) + std::to_string(currentProcessId()) + ".new";
}

// Named for the file's device, inode and, where known, birth: a file that
// was given the inode number of one gone never meets that one's journal.
std::string sharedJournalName(const FileIdentity& id) {
    return std::to_string(id.device) + "-" + std::to_string(id.inode) +
           (id.bornNs != 0 ? "-" + std::to_string(id.bornNs) : std::string{}) + ".journal";
}

// A journal that may stand for a file, and where it was looked for.
struct JournalPlace {
    std::string path;
    bool shared = false;
};

// The places a journal of `path` (the file `id`) may be: beside the name
// used, beside the file the name leads to, and in the shared place.
std::vector<JournalPlace> journalPlacesFor(const std::string& path, const FileIdentity& id) {
    std::vector<JournalPlace> places = {
        {joinPath(directoryOf(path), journalNameFor(nameOf(path)))}};
    const std::string real = realPathOf(path);
    const std::string beside = joinPath(directoryOf(real), journalNameFor(nameOf(real)));
    if (beside != places.front().path) places.push_back({beside});
    places.push_back({sharedJournalPath(id), true});
    return places;
}

// A journal in the shared place counts only when it was made by someone the
// file's mode lets write it anyway (its owner, its group, everyone), by the
// user or by the system: anyone may put a file there, and a journal is a
// way to have bytes written into the file.
bool trusted(const JournalPlace& place, const FileIdentity& journal, const FileIdentity& file) {
    return !place.shared || journal.owner == 0 || journal.owner == currentUserId() ||
           journal.owner == file.owner || (file.mode & 0002) != 0 ||
           ((file.mode & 0020) != 0 && journal.group == file.group);
}

// The journal was made for the file `id`, not for one before it that had
// the same name or inode number.
bool journalIsOf(const WriteJournal& journal, const FileIdentity& id) {
    return journal.device == id.device && journal.inode == id.inode &&
           (journal.bornNs == 0 || id.bornNs == 0 || journal.bornNs == id.bornNs);
}

// Refuses a write while a journal that may be this file's is there: its old
// bytes are to be put back first, by a load. So does a place that cannot be
// looked at.
Status noPendingJournal(FileSystem& fs, const std::string& path, const FileIdentity& id) {
    auto pending = [&](const std::string& journal) {
        return Status::failure("Cannot write " + path + ": the journal " + journal +
                               " of a save that did not finish is there");
    };
    for (const JournalPlace& place : journalPlacesFor(path, id)) {
        Status why;
        const auto found = fs.identify(place.path, &why);
        if (!found) {
            // The shared place closed to this user: the load has said so.
            if (why.error != ENOENT && why.error != ENOTDIR &&
                !(place.shared && why.error == EACCES))
                return Status::failure(
                    "Cannot write " + path + ": cannot look for its journal: " + why.message,
                    why.error);
            continue;
        }
        if (!trusted(place, *found, id)) continue;
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<ByteFile> j = fs.open(place.path, OpenMode::ReadOnly);
        if (!j) return pending(place.path);
        bytes.resize(static_cast<std::size_t>(j->size()));
        if (!j->read(0, bytes)) return pending(place.path);
        const auto journal = decodeJournal(bytes);
        if (!journal || journalIsOf(*journal, id)) return pending(place.path);
    }
    return Status::success();
}

WriteOutcome failed(Status st, DiskState state = DiskState::Old, std::string leftOver = {}) {
    return {std::move(st), state, std::move(leftOver)};
}

WriteOutcome refused(Refusal why, Status st) {
    WriteOutcome out = failed(std::move(st));
    out.refused = why;
    return out;
}

// The file was changed by a program that takes no lock since this write
// looked at it: the write stops before it changes anything.
std::optional<WriteOutcome> changedMeanwhile(FileSystem& fs, const std::string& path,
                                             const FileIdentity& seen) {
    Status why;
    const auto now = fs.identify(path, &why);
    if (!now) return failed(why);
    if (now->sameStateAs(seen)) return std::nullopt;
    return refused(Refusal::Overtaken,
                   Status::failure("Cannot write " + path +
                                   ": another program changed it while it was being written"));
}

// Removes a file the write made; its path when that fails, for the user.
std::string removeMade(FileSystem& fs, const std::string& path) {
    return fs.remove(path) ? std::string{} : path;
}

Status readWhole(ByteFile& file, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(file.size()));
    return file.read(0, out);
}

// A file system that cannot give a file this mode or owner: the file is
// written in place, where it keeps them.
bool keepsNoAttributes(int error) {
    return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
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
        inPlaceInstead = keepsNoAttributes(st.error);
        return failed(st);
    }
    // Access control lists and other programs' attributes: where they cannot
    // be copied, the file keeps its own by being written in place.
    if (Status st = made->copyExtendedAttributes(path); !st) {
        inPlaceInstead = true;
        return failed(st);
    }
    if (Status st = made->flush(); !st) return failed(st);
    const std::string copy = joinPath(directory, replacementNameFor(nameOf(path)));
    // A copy of this process id is of an earlier run that was stopped.
    if (fs.identify(copy)) fs.remove(copy);
    if (Status st = made->link(nameOf(copy)); !st) return failed(st);
    made.reset();
    if (auto changed = changedMeanwhile(fs, path, id)) {
        changed->leftOver = removeMade(fs, copy);
        return *changed;
    }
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

// Writes the journal where every user of the file finds it; its path.
WriteOutcome writeJournalFor(FileSystem& fs, const std::string& path, const FileIdentity& id,
                             const WriteJournal& journal, std::string& journalPath) {
    const std::vector<std::uint8_t> bytes = encodeJournal(journal);
    // Readable by whoever may read the file, and no one else.
    FileIdentity like;
    like.mode = id.mode & 0666;
    auto place = [&](const std::string& directory, const std::string& name) -> WriteOutcome {
        Status why;
        std::unique_ptr<NewFile> made = fs.create(directory, name, &why);
        if (!made) return failed(why);
        if (Status st = made->write(bytes); !st) return failed(st);
        if (Status st = made->setAttributes(like, false); !st) return failed(st);
        if (Status st = made->flush(); !st) return failed(st);
        if (Status st = made->link(name); !st) return failed(st);
        made.reset();
        journalPath = joinPath(directory, name);
        if (Status st = fs.syncDirectory(directory); !st)
            return failed(st, DiskState::Old, removeMade(fs, journalPath));
        return {};
    };
    // Beside the file only where the file has no other name to be reached by.
    if (id.links == 1) {
        const std::string real = realPathOf(path);
        WriteOutcome beside = place(directoryOf(real), journalNameFor(nameOf(real)));
        if (beside.ok() || !(beside.status.error == EACCES || beside.status.error == EPERM ||
                             beside.status.error == EROFS))
            return beside;
    }
    const std::string shared = sharedJournalDirectory();
    if (Status st = makeSharedDirectory(fs, shared); !st) return failed(st);
    return place(shared, sharedJournalName(id));
}

WriteOutcome writeBehindJournal(FileSystem& fs, const std::string& path, ByteFile& file,
                                const FileIdentity& id, std::span<const std::uint8_t> contents) {
    if (file.size() != contents.size())
        return failed(Status::failure("Cannot write " + path + " in place: it is " +
                                      std::to_string(file.size()) + " bytes, the new contents " +
                                      std::to_string(contents.size())));
    std::vector<std::uint8_t> current;
    if (Status st = readWhole(file, current); !st) return failed(st);
    WriteJournal journal = journalOf(current, contents);
    if (journal.ranges.empty()) return {};
    journal.device = id.device;
    journal.inode = id.inode;
    journal.bornNs = id.bornNs;

    std::string journalPath;
    if (WriteOutcome made = writeJournalFor(fs, path, id, journal, journalPath); !made.ok())
        return made;
    if (auto changed = changedMeanwhile(fs, path, id)) {
        changed->leftOver = removeMade(fs, journalPath);
        return *changed;
    }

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
    fs.syncDirectory(directoryOf(journalPath));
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

std::string sharedJournalPath(const FileIdentity& id) {
    return joinPath(sharedJournalDirectory(), sharedJournalName(id));
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(pathSeparators());
    const std::size_t root = pathRootLength(path);
    // The root itself: "/", or "C:/" on Windows.
    if (slash == std::string::npos || slash < root) return root > 0 ? path.substr(0, root) : ".";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(pathSeparators());
    const std::size_t start = std::max(slash == std::string::npos ? 0 : slash + 1,
                                       std::min(pathRootLength(path), path.size()));
    return path.substr(start);
}

WriteOutcome replaceContents(FileSystem& fs, const std::string& path,
                             std::span<const std::uint8_t> contents, const FileIdentity* readAs) {
    Status why;
    const std::unique_ptr<FileLock> lock = fs.lockForWriting(path, &why);
    if (!lock) return why.error == kFileBusy ? refused(Refusal::Busy, why) : failed(why);
    // Opened for writing first: a file the user may not write is refused,
    // not replaced.
    std::unique_ptr<ByteFile> file = fs.open(path, OpenMode::ReadWrite, &why);
    if (!file) return failed(why);
    const std::optional<FileIdentity> id = fs.identify(path, &why);
    if (!id) return failed(why);
    if (readAs && !id->sameStateAs(*readAs))
        return refused(
            Refusal::Changed,
            Status::failure("Cannot write " + path + ": it has changed on disk since it was read"));
    if (Status st = noPendingJournal(fs, path, *id); !st) return failed(st);
    if (id->links == 1 && !id->symlink) {
        bool inPlaceInstead = false;
        WriteOutcome renamed = replaceByRename(fs, path, *id, contents, inPlaceInstead);
        if (renamed.ok() || !inPlaceInstead) return renamed;
    }
    return writeBehindJournal(fs, path, *file, *id, contents);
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
    Recovery out;
    Status looked;
    const std::optional<FileIdentity> id = fs.identify(path, &looked);
    if (!id) {
        // A file that is not there: the load itself says so.
        if (looked.error != ENOENT && looked.error != ENOTDIR) out.status = looked;
        return out;
    }
    auto fail = [&](const std::string& why) {
        out.status = Status::failure("Cannot put back " + nameOf(path) +
                                     " as it was before a save that did not finish: " + why);
        return out;
    };
    auto tell = [&](const std::string& line) { out.note += (out.note.empty() ? "" : "\r") + line; };
    std::unique_ptr<FileLock> lock;
    for (const JournalPlace& place : journalPlacesFor(path, *id)) {
        if (place.shared) removeStaleCopies(fs, place.path);
        Status why;
        const auto found = fs.identify(place.path, &why);
        if (!found) {
            // The shared place closed to this user (made so by hand): the
            // file is loaded as it is, with a word.
            if (place.shared && why.error == EACCES)
                tell(why.message + ": a journal of a save of " + nameOf(path) +
                     " that did not finish may be there.");
            else if (why.error != ENOENT && why.error != ENOTDIR)
                return fail("a journal of it may be there, and " + why.message);
            continue;
        }
        if (!trusted(place, *found, *id)) {
            tell(place.path + " was not made by the owner of " + nameOf(path) +
                 " or by you; it was left alone.");
            continue;
        }
        // Never while the write that made the journal may still be going on.
        if (!lock) {
            lock = fs.lockForWriting(path, &why);
            if (!lock) {
                out.status = why;
                return out;
            }
        }
        if (!fs.identify(place.path)) continue;  // that write has finished meanwhile
        std::vector<std::uint8_t> bytes;
        {
            std::unique_ptr<ByteFile> j = fs.open(place.path, OpenMode::ReadOnly, &why);
            if (j) why = readWhole(*j, bytes);
            if (!why) return fail(why.message);
        }
        const std::optional<WriteJournal> journal = decodeJournal(bytes);
        // Only a complete journal is ever given its name: a damaged one was
        // never acted on, or belongs to nothing.
        if (!journal) {
            if (Status st = fs.remove(place.path); !st) return fail(st.message);
            continue;
        }
        if (!journalIsOf(*journal, *id)) {
            // The name now leads to another file than the one written.
            if (!place.shared)
                tell(place.path +
                     " is the journal of another file that had this name; if that "
                     "file is gone, delete it.");
            continue;
        }
        std::unique_ptr<ByteFile> file = fs.open(path, OpenMode::ReadWrite, &why);
        if (!file) return fail(why.message);
        std::vector<std::uint8_t> now;
        if (Status st = readWhole(*file, now); !st) return fail(st.message);
        switch (matchJournal(*journal, now)) {
            case JournalMatch::Old:  // stopped before its first byte
            case JournalMatch::New:  // finished; only the journal's removal did not
                break;
            case JournalMatch::Torn:
                if (!putBack(*file, *journal)) return fail("writing the old bytes failed");
                out.restored = true;
                break;
            case JournalMatch::Other:
                return fail(
                    "it is neither as that save found it nor as it left it; it changed "
                    "since. Nothing was put back. If the file is right as it is, delete " +
                    place.path + ".");
        }
        if (Status st = fs.remove(place.path); !st) return fail(st.message);
        fs.syncDirectory(directoryOf(place.path));
    }
    return out;
}

ReadHold holdForReading(FileSystem& fs, const std::string& path) {
    ReadHold out;
    Recovery& told = out.recovery;
    // A write killed after the look for its journal and before the lock was
    // taken left one: the next round puts it right, with the lock let go.
    for (int round = 0; round < 3; ++round) {
        Recovery r = recoverInterruptedWrite(fs, path);
        told.restored = told.restored || r.restored;
        if (!r.note.empty() && told.note.find(r.note) == std::string::npos)
            told.note += (told.note.empty() ? "" : "\r") + r.note;
        told.status = r.status;
        if (!r.status) return out;
        Status why;
        out.lock = fs.lockForReading(path, &why);
        if (!out.lock) {
            if (why.error == kFileBusy) told.status = why;
            return out;
        }
        const std::optional<FileIdentity> id = fs.identify(path, &why);
        if (!id) {
            // Gone since: the read says so.
            if (why.error != ENOENT && why.error != ENOTDIR) told.status = why;
            return out;
        }
        told.status = noPendingJournal(fs, path, *id);
        if (told.status) return out;
        out.lock.reset();
    }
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

/*
 * Runs the subcommands dump, diff, apply, craft and schema. A file is loaded into a Document; dump
 * prints it, diff compares two, and apply merges patches into one before newContents() puts the
 * changed fields back into the loaded bytes. Helpers throw a Failure with a finished message,
 * which runCommandLine() prints to standard error before it returns 2. apply keeps a strict order:
 * load, read all patches, merge them all in memory, write once, then write the revert patch, so a
 * patch that is refused stops it before its own writes begin.
 */
#include "cli/commands.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/byte_patch.hpp"
#include "cli/diff.hpp"
#include "cli/document.hpp"
#include "cli/json_text.hpp"
#include "cli/owned_bytes.hpp"
#include "cli/patch.hpp"
#include "cli/schema.hpp"
#include "cli/toml_text.hpp"
#include "edit/file_writes.hpp"
#include "ovl/craft_names.hpp"
#include "platform/durable_write.hpp"
#include "platform/streams.hpp"

namespace velkaro::cli {

namespace {

// Kept apart from 1, which diff and apply --dry-run return when something differs.
constexpr int kFailed = 2;
// How messages name a file or patch read from standard input.
constexpr std::string_view kStandardInput = "<stdin>";

// Far larger than the overlay file of any release or any pilot file: a
// file past it is refused before it is read whole.
constexpr std::uint64_t kLargestFile = 16 * 1024 * 1024;

// A message for stderr; every failure ends the command with status 2.
struct Failure {
    // A complete text without the "velkaro: " in front, which is added where it is printed.
    std::string message;
};

// What went wrong with a file, naming it once: the file system's messages
// mostly name it already ("Cannot open XW.OVL: ...").
Failure fileFailure(const std::string& path, const std::string& message) {
    // Looks for the name without its directory, so a message that leaves the directory out still
    // counts as naming the file.
    if (message.find(platform::nameOf(path)) != std::string::npos) return {message};
    return {path + ": " + message};
}

// The message box's line breaks, as one line.
std::string oneLine(std::string text) {
    // The breaks are '\r'. One after a full stop becomes a space, another a full stop and a space:
    // "Disk full\rNothing was changed" reads "Disk full. Nothing was changed". The replacement
    // holds no '\r', so searching again from the same place moves on.
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.replace(at, 1, at > 0 && text[at - 1] == '.' ? " " : ". ");
    return text;
}

// A whole file, read into memory that was not cleared first: the file is
// large and every byte of it is read.
struct FileBuffer {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;

    // A view into data, good only as long as this buffer lives. It is writable even from a const
    // buffer, and newContents() changes the loaded file through it.
    std::span<std::uint8_t> bytes() const { return {data.get(), size}; }
};

struct LoadedFile {
    const ovl::GameVersion* version = nullptr;  // null for a pilot file
    ovl::OverlayContents overlay;
    FileBuffer whole;  // a pilot file always; an overlay file when it is to be written
    // Taken at load. writeInto() passes it on so that a file changed since then is refused, and
    // writeNewFile() passes it on for the new file.
    platform::FileIdentity identity;
    Document doc;
};

// Only s is lowered, so tail has to be given in lower case. Only A to Z are changed, whatever the
// locale.
bool endsWithIgnoringCase(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// Does not test the length: the file must have at least kMinimumFileSize bytes. load() tests that,
// and readBytePatch() refuses a result of another size before its bytes get here.
pilots::PilotBytes pilotBytesOf(std::span<const std::uint8_t> file) {
    pilots::PilotBytes owned{};
    std::copy_n(file.begin() + pilots::pilot_layout::kOwned.offset, owned.size(), owned.begin());
    return owned;
}

// Allocates whatever size the open file reports, so load() compares the size with kLargestFile
// before calling it.
FileBuffer wholeFile(platform::FileSystem& fs, const std::string& path) {
    platform::Status why;
    auto handle = fs.open(path, platform::OpenMode::ReadOnly, &why);
    if (!handle) throw fileFailure(path, why.message);
    FileBuffer file;
    file.size = static_cast<std::size_t>(handle->size());
    file.data = std::make_unique_for_overwrite<std::uint8_t[]>(file.size);
    if (why = handle->read(0, file.bytes()); !why) throw fileFailure(path, why.message);
    return file;
}

Failure tooLarge(std::string_view name, std::uint64_t size) {
    return {std::string(name) + ": the file is " + std::to_string(size) +
            " bytes, larger than any overlay or pilot file (" +
            std::to_string(kLargestFile / (1024 * 1024)) + " MiB at most)"};
}

// With Yes, load() also fills LoadedFile::whole for an overlay file. newContents(), byteDiff() and
// readBytePatch() work on those bytes, so diff asks for Yes with --ips and --bps too, although it
// writes no file.
enum class ToWrite { No, Yes };

// A load as the editor's: a write that a kill or a crash cut short is put
// right first, and the user told. An overlay file's other bytes are read
// only for writing.
// Another program holds the file's write lock: the command writes nothing.
Failure busy(const std::string& path) { return {path + ": being written by another program"}; }

LoadedFile load(platform::FileSystem& fs, const std::string& path, std::ostream& err,
                ToWrite toWrite = ToWrite::No) {
    // Read under the file's read lock, released on return: no write cuts in.
    const platform::ReadHold hold = platform::holdForReading(fs, path);
    const platform::Recovery& recovery = hold.recovery;
    // Tested before the general failure, which would otherwise report a locked file with the file
    // system's own message.
    if (recovery.status.error == platform::kFileBusy) throw busy(path);
    if (!recovery.status) throw fileFailure(path, recovery.status.message);
    if (!recovery.note.empty()) err << "velkaro: " << oneLine(recovery.note) << '\n';
    if (recovery.restored)
        err << "velkaro: " << path
            << " was being written when a program stopped; its old contents have been put back\n";
    platform::Status why;
    const auto identity = fs.identify(path, &why);
    if (!identity) throw fileFailure(path, why.message);
    // Has to come before the reads below, which take in the file's contents.
    if (identity->size > kLargestFile) throw tooLarge(path, identity->size);

    ovl::ReadOutcome read = ovl::readOverlayFile(fs, path, ovl::KeepBytes::None);
    LoadedFile file;
    file.identity = *identity;
    // The contents are tried as an overlay before the name is looked at, so an overlay file called
    // *.PLT is still loaded as an overlay.
    if (read.problem == ovl::ReadProblem::None) {
        file.version = read.contents.version;
        file.overlay = std::move(read.contents);
        if (toWrite == ToWrite::Yes) file.whole = wholeFile(fs, path);
        file.doc = overlayDocument(file.overlay);
        return file;
    }
    // Only a file that is not recognised goes on to be tried as a pilot file. Another problem with
    // reading it is reported as it is, whatever the file's name.
    if (read.problem != ovl::ReadProblem::NotRecognised) throw fileFailure(path, read.reason);
    if (!endsWithIgnoringCase(path, ".plt"))
        throw Failure{path + ": not an overlay file of a known release, nor a pilot file (*.PLT)"};
    file.whole = wholeFile(fs, path);
    // pilotBytesOf() copies from a fixed offset without a test of its own, so a short file has to
    // stop here.
    if (file.whole.size < pilots::pilot_layout::kMinimumFileSize)
        throw Failure{path + ": the file is " + std::to_string(file.whole.size) +
                      " bytes long; a pilot file has at least " +
                      std::to_string(pilots::pilot_layout::kMinimumFileSize) + " bytes"};
    file.doc = pilotDocument(pilots::decodePilot(pilotBytesOf(file.whole.bytes())));
    return file;
}

// Standard input to its end, or to `limit` + 1 bytes; a read that failed
// (standard input closed, a folder) is told with its cause.
std::string readAll(std::istream& in, std::size_t limit) {
    std::string text;
    try {
        // Reads from the stream buffer itself. The istream's own read functions would catch an
        // exception from the buffer and only set a flag, and the cause reported below would be
        // lost.
        std::streambuf& from = *in.rdbuf();
        char chunk[16 * 1024];
        // Stops once the text is longer than the limit, which may be by part of a chunk. Callers
        // see input that is too large by comparing size() with the limit; the text is then
        // incomplete and must not be used.
        while (text.size() <= limit) {
            const std::streamsize got = from.sgetn(chunk, sizeof chunk);
            if (got <= 0) break;
            text.append(chunk, static_cast<std::size_t>(got));
        }
    } catch (const std::system_error& e) {
        throw Failure{"standard input: " + e.code().message()};
    }
    return text;
}

// A patch's text without a UTF-8 byte-order mark, which many editors write.
// It may come from any readable file, a FIFO or a pipe as well.
std::string readPatchText(const std::string& path, const std::string& shownName, std::istream& in) {
    std::string text;
    if (path == "-") {
        text = readAll(in, kPatchBytesLimit);
    } else {
        platform::StreamText read = platform::readStream(path, kPatchBytesLimit);
        if (!read.status) throw fileFailure(path, read.status.message);
        text = std::move(read.text);
    }
    if (text.size() > kPatchBytesLimit)
        throw Failure{shownName + ": the patch is larger than " +
                      std::to_string(kPatchBytesLimit / (1024 * 1024)) +
                      " MiB; no patch of a file needs so much"};
    // Done before readPatch() looks at the text, so a file with nothing but this mark counts as an
    // empty patch, and the magic or the first '{' is found at its place.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

// Writes to standard output with `write`, then flushes it: a write that
// failed (a full disk, a closed output) ends the command with its cause. The
// stream of the program throws its cause; another only fails.
template <typename Write>
void writeOutput(std::ostream& out, Write write) {
    try {
        write();
        // Inside the try, because a write may fail only when the buffer is emptied. Without the
        // flush the command could return its normal status for output that never arrived.
        out.flush();
    } catch (const std::system_error& e) {
        throw Failure{"standard output: " + e.code().message()};
    }
    if (!out) throw Failure{"standard output: the write failed"};
}

// A view without a copy: the text has to outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void print(std::ostream& out, const Document& doc, bool json) {
    writeOutput(out, [&] {
        if (json) {
            out << toJson(doc) << '\n';
        } else {
            out << toToml(doc);
        }
    });
}

void printLines(std::ostream& out, const std::vector<std::string>& lines) {
    writeOutput(out, [&] {
        for (const std::string& line : lines) out << line << '\n';
    });
}

// The stored bytes of a pilot with only the fields that differ from `old`
// replaced, so that a flag stored as 7 (read as not killed) stays 7.
pilots::PilotBytes changedPilotBytes(const pilots::PilotBytes& old,
                                     const pilots::PilotRecord& now) {
    using namespace pilots::pilot_layout;
    // Old and new are compared as decoded values, not as bytes. Different stored bytes with the
    // same meaning therefore count as unchanged and are left alone.
    const pilots::PilotRecord before = pilots::decodePilot(old);
    const pilots::PilotBytes encoded = pilots::encodePilot(now);
    pilots::PilotBytes out = old;
    auto take = [&](Field f, bool differs) {
        if (!differs) return;
        // Field offsets count from the start of the file while both arrays start at kOwned.offset,
        // hence the subtraction; the field at kOwned.offset itself has index 0.
        for (std::uint32_t i = f.offset; i < f.end(); ++i)
            out[i - kOwned.offset] = encoded[i - kOwned.offset];
    };
    // Each field needs its own line here. A field of PilotRecord without one would keep its old
    // bytes however a patch changed it, and no error would tell.
    take(kKilled, before.killed != now.killed);
    take(kCaptured, before.captured != now.captured);
    take(kRankCode, before.rankCode != now.rankCode);
    take(kScore, before.score != now.score);
    take(kRatingPoints, before.ratingPoints != now.ratingPoints);
    return out;
}

// The whole file with the new owned bytes, written into the loaded bytes:
// only fields whose value changed are written, so a setting site the game
// left in another form, or a pilot's killed flag of 7, keeps its bytes.
std::span<const std::uint8_t> newContents(LoadedFile& file) {
    const Document& doc = file.doc;
    // The result points into file.whole and is valid only while `file` lives. An overlay file must
    // have been loaded with ToWrite::Yes, or there are no bytes to write into.
    const std::span<std::uint8_t> out = file.whole.bytes();
    if (!file.version) {
        const pilots::PilotBytes owned =
            changedPilotBytes(pilotBytesOf(out), pilotFromDocument(doc));
        std::copy(owned.begin(), owned.end(), out.begin() + pilots::pilot_layout::kOwned.offset);
        return out;
    }
    const ovl::GameVersion& v = *file.version;
    const ovl::OverlayContents now = overlayFromDocument(doc, v);
    // file.overlay still holds the settings as loaded, while file.doc has been patched since. The
    // three flags below come from comparing the two, one for each setting.
    const ovl::SettingFlags& before = file.overlay.settings;
    ovl::putContents(out, now,
                     {before.unlimitedLaserPower != now.settings.unlimitedLaserPower,
                      before.unlimitedProjectiles != now.settings.unlimitedProjectiles,
                      before.missionTimerDisabled != now.settings.missionTimerDisabled});
    return out;
}

std::string failedWrite(const std::string& path, const platform::WriteOutcome& out,
                        const std::string& unchanged) {
    // The texts passed as `unchanged` begin with '\r', so oneLine() has to run last, on the joined
    // message, to turn the break into the end of a sentence.
    return oneLine(fileFailure(path, out.status.message).message +
                   platform::afterFailedWrite(out, unchanged));
}

// Writes the file in place as Save does: a whole new file renamed over it,
// or in place behind a journal.
void writeInto(platform::FileSystem& fs, const std::string& path, LoadedFile& file) {
    platform::Status why;
    // Only tests that the file can still be identified. Comparing it with the loaded state is left
    // to writeInPlace(), which gets the identity from load().
    const auto now = fs.identify(path, &why);
    if (!now) throw Failure{fileFailure(path, why.message).message + ". Nothing was written."};
    // Checked again under the file's write lock, from which on no other
    // program that takes it writes until this one is done.
    const platform::WriteOutcome out =
        edit::writeInPlace(fs, path, newContents(file), &file.identity);
    // The two refusals have their own messages and are told apart before ok(), which would report
    // them as a failed write.
    if (out.refused == platform::Refusal::Busy) throw busy(path);
    if (out.refused == platform::Refusal::Changed)
        throw Failure{path + ": changed on disk while it was being read. Nothing was written."};
    if (!out.ok()) throw Failure{failedWrite(path, out, "\rNothing was changed in the file.")};
}

// A new file `output` holding the file with the new owned bytes, with its
// permissions; an existing file is never replaced.
void mustNotExist(platform::FileSystem& fs, const std::string& path) {
    const std::string name = platform::nameOf(path);
    // An empty name is refused in the same way as one that exists. apply() also calls this for the
    // revert patch, long before that is written.
    if (name.empty() || fs.findFile(platform::directoryOf(path), name))
        throw Failure{path + ": File exists"};
}

void writeNewFile(platform::FileSystem& fs, const std::string& output, LoadedFile& file) {
    mustNotExist(fs, output);
    const platform::WriteOutcome out =
        edit::writeNewFile(fs, platform::directoryOf(output), platform::nameOf(output),
                           newContents(file), file.identity);
    if (!out.ok()) throw Failure{failedWrite(output, out, "\rNo file was changed.")};
}

// An overlay file on standard input: read whole, never written.
LoadedFile loadStandardInput(std::istream& in) {
    // The size is not known beforehand, so the limit is tested after reading; readAll() stops soon
    // after passing it.
    const std::string bytes = readAll(in, kLargestFile);
    if (bytes.size() > kLargestFile) throw tooLarge(kStandardInput, bytes.size());
    std::string why;
    auto contents = overlayInMemory(bytesOf(bytes), why);
    if (!contents) throw Failure{std::string(kStandardInput) + ": " + why};
    // whole and identity stay unset, so the result serves for printing but must not reach
    // newContents() or a write.
    LoadedFile file;
    file.version = contents->version;
    file.overlay = std::move(*contents);
    file.doc = overlayDocument(file.overlay);
    return file;
}

int dump(platform::FileSystem& fs, const std::string& path, bool json, Streams io) {
    // A pilot file cannot come from standard input: load() knows one by the ending of its name,
    // and standard input has no name.
    print(io.out, path == "-" ? loadStandardInput(io.in).doc : load(fs, path, io.err).doc, json);
    return 0;
}

int craft(platform::FileSystem& fs, const std::string& release, const std::string& path,
          Streams io) {
    const ovl::GameVersion* version = nullptr;
    // The release comes from one place only, so there is no question which wins when an option and
    // a file disagree.
    if (!path.empty() && !release.empty())
        throw Failure{"craft: give --release or a FILE, not both"};
    if (!path.empty()) {
        version = load(fs, path, io.err).version;
        // The version is null for a pilot file, and the dereference below needs one.
        if (!version) throw Failure{path + ": a pilot file has no craft"};
    } else if (release.empty()) {
        throw Failure{"craft: give --release (1.0, 1.1, 1.1a or 1.2) or an overlay FILE"};
    } else if (version = ovl::findGameVersion(release); !version) {
        throw Failure{"craft: no release \"" + release + "\" (known: 1.0, 1.1, 1.1a, 1.2)"};
    }
    const std::vector<std::string> names = ovl::craftListNames(*version);
    writeOutput(io.out, [&] {
        // The index is padded to two places, " 9" above "10", so that the names line up.
        for (std::size_t i = 0; i < names.size(); ++i)
            io.out << (i < 10 ? " " : "") << i << "  " << names[i] << '\n';
    });
    return 0;
}

struct DiffOptions {
    bool asPatch = false;
    bool json = false;
    // None compares fields; another value makes diff write a byte patch and leave the other output
    // forms aside.
    BytePatchFormat bytes = BytePatchFormat::None;
    std::string modName;
};

void sameKind(const LoadedFile& first, const LoadedFile& second, const std::string& a,
              const std::string& b) {
    // Only pilot files have a null version, so one null and one set means two kinds of file.
    // Passing this lets byteDiff() use both versions in its message.
    if ((first.version == nullptr) != (second.version == nullptr))
        throw Failure{a + " and " + b +
                      " are not the same kind of file (an overlay and a pilot file)"};
}

// A byte patch holds offsets: it is made between two files of one release
// and one size, from the bytes the program owns.
int byteDiff(const LoadedFile& first, const LoadedFile& second, const std::string& a,
             const std::string& b, BytePatchFormat format, Streams io) {
    // The versions are compared by address. Two pilot files both have null and pass; when the two
    // differ here, neither is null, because sameKind() has already run.
    if (first.version != second.version)
        throw Failure{a + " is release " + std::string(first.version->versionCode) + ", " + b +
                      " release " + std::string(second.version->versionCode) +
                      ": a byte patch is made between files of one release"};
    const std::span<const std::uint8_t> source = first.whole.bytes();
    if (source.size() != second.whole.size)
        throw Failure{a + " and " + b +
                      " differ in size: a byte patch is made between files of one size"};
    if (format == BytePatchFormat::Ips && source.size() > kIpsLargestFile)
        throw Failure{a + " is too large for IPS offsets; use --bps"};
    // The target is the first file with only the owned runs taken from the second. Where the files
    // differ elsewhere, the patch says nothing, and applying it leaves those bytes of the first
    // file alone.
    std::vector<std::uint8_t> target(source.begin(), source.end());
    for (const ovl::layout::Span& run : ownedRuns(first.version))
        std::copy_n(second.whole.bytes().begin() + run.offset, run.size,
                    target.begin() + run.offset);
    const std::vector<std::uint8_t> patch =
        format == BytePatchFormat::Ips ? makeIps(source, target) : makeBps(source, target);
    writeOutput(io.out, [&] {
        io.out.write(reinterpret_cast<const char*>(patch.data()),
                     static_cast<std::streamsize>(patch.size()));
    });
    // The status follows the patch, not the two whole files: files that differ only outside the
    // owned bytes give a patch without changes and status 0.
    return std::equal(source.begin(), source.end(), target.begin()) ? 0 : 1;
}

int diff(platform::FileSystem& fs, const std::string& a, const std::string& b,
         const DiffOptions& options, Streams io) {
    // Comparing fields needs just the documents, while a byte patch needs the whole contents of
    // both files.
    const ToWrite whole = options.bytes == BytePatchFormat::None ? ToWrite::No : ToWrite::Yes;
    const LoadedFile first = load(fs, a, io.err, whole);
    const LoadedFile second = load(fs, b, io.err, whole);
    sameKind(first, second, a, b);
    if (options.bytes != BytePatchFormat::None)
        return byteDiff(first, second, a, b, options.bytes, io);
    // Holds the result in three forms, as a patch, as a list of changes and as lines of text. The
    // options choose which one is printed, and the status comes from the lines in each case.
    Difference d = compareDocuments(first.doc, second.doc);
    if (options.asPatch) {
        if (!options.modName.empty()) d.patch.mod = {{kModKeys[0].key, options.modName}};
        print(io.out, d.patch, options.json);
    } else if (options.json) {
        writeOutput(io.out, [&] { io.out << changesToJson(d.changes) << '\n'; });
    } else {
        printLines(io.out, d.lines);
    }
    return d.lines.empty() ? 0 : 1;
}

struct ApplyOptions {
    std::string file;
    std::vector<std::string> patches;
    // Empty when the file itself is to be written.
    std::string output;
    // Empty when no revert patch is wanted.
    std::string revert;
    bool dryRun = false;
    bool verbose = false;
    bool skipMissing = false;
    bool lastWins = false;
    bool json = false;  // standard input holds JSON
};

// One patch of an apply, read and parsed; a byte patch becomes the patch of
// the fields it changes.
struct PatchInput {
    std::string name;      // as messages show it
    bool hasLines = true;  // a byte patch's fields have no lines
    ModHeader mod;
    PatchNode root;
    bool empty = false;  // what a redirect that failed leaves: told, and changes nothing

    std::string where(int line) const {
        // A line of 0 or less means that none is known, and the name then stands alone: "a.toml:3"
        // against "a.toml".
        return line > 0 && hasLines ? name + ":" + std::to_string(line) : name;
    }
    // " (mod "Better Shields" 1.2)", naming a patch by its header.
    std::string modNote() const {
        std::string note;
        for (const auto& [key, text] : mod) {
            if (key == "name") note = " (mod " + tomlText(text);
            // The version is added only when a name came before it in the header. A header without
            // a name gives no note.
            if (key == "version" && !note.empty()) note += " " + text;
        }
        return note.empty() ? note : note + ")";
    }
};

Document documentOfBytes(const LoadedFile& file, std::span<const std::uint8_t> bytes) {
    if (!file.version) return pilotDocument(pilots::decodePilot(pilotBytesOf(bytes)));
    std::string why;
    const auto contents = overlayInMemory(bytes, why);
    return contents ? overlayDocument(*contents) : Document{};
}

// A byte patch is taken only where every byte it changes is one the program
// owns, and then as the fields it changes.
void readBytePatch(PatchInput& input, std::span<const std::uint8_t> patch, const LoadedFile& file) {
    const std::span<const std::uint8_t> source = file.whole.bytes();
    BytePatchResult result = applyBytePatch(source, patch);
    if (!result.error.empty()) throw Failure{input.name + ": " + result.error};
    const std::vector<std::uint8_t>& target = result.target;
    // An IPS patch can lengthen or cut the file. The loop below uses one index for both arrays, so
    // their sizes must be equal before it starts.
    if (target.size() != source.size())
        throw Failure{input.name + ": it makes the file " + std::to_string(target.size()) +
                      " bytes long instead of " + std::to_string(source.size()) +
                      "; a file here never changes its size"};
    const std::vector<ovl::layout::Span> owned = ownedRuns(file.version);
    // Moves forward only, in step with `at`, so the owned runs have to come in rising order. end()
    // is the first byte behind a run: one with offset 16 and end() 20 covers 16 to 19, and at byte
    // 20 the next run is taken.
    auto run = owned.begin();
    for (std::size_t at = 0; at < source.size(); ++at) {
        if (source[at] == target[at]) continue;
        while (run != owned.end() && run->end() <= at) ++run;
        if (run == owned.end() || run->offset > at) {
            const std::string kind = file.version ? "an overlay file of release " +
                                                        std::string(file.version->versionCode) +
                                                        " (the ship table's fields and racks, "
                                                        "the three setting sites)"
                                                  : "a pilot file (bytes 1 to 9)";
            throw Failure{input.name + ": it changes byte " + std::to_string(at) +
                          ", outside the bytes this program owns in " + kind};
        }
    }
    const Difference d = compareDocuments(file.doc, documentOfBytes(file, target));
    // Going through JSON gives the same kind of tree as a patch written as text, so mergePatch()
    // treats both alike. Lines in it would refer to this generated text, which the user has not
    // seen, so hasLines is cleared.
    input.root = parseJsonPatch(toJson(d.patch)).root;
    input.hasLines = false;
}

PatchInput readPatch(const std::string& path, const ApplyOptions& options, const LoadedFile& file,
                     std::istream& in) {
    PatchInput input;
    input.name = path == "-" ? std::string(kStandardInput) : path;
    const std::string text = readPatchText(path, input.name, in);
    // Not an error: apply() reports it and goes on with the other patches. A text of blanks alone
    // is not empty in this sense and goes to a parser.
    if (text.empty()) {
        input.empty = true;
        return input;
    }
    // The magic decides before the name does, so a byte patch is recognised under any file name
    // and on standard input.
    if (bytePatchFormat(bytesOf(text)) != BytePatchFormat::None) {
        readBytePatch(input, bytesOf(text), file);
        return input;
    }
    const auto firstMark = text.find_first_not_of(" \t\r\n");
    // Standard input has no name to go by, so --json or a first visible character '{' selects
    // JSON. A named file is judged by its ending alone, and --json does not affect it.
    const bool json =
        path == "-" ? options.json || (firstMark != std::string::npos && text[firstMark] == '{')
                    : endsWithIgnoringCase(path, ".json");
    ParsedPatch parsed = json ? parseJsonPatch(text) : parseTomlPatch(text);
    if (!parsed.error.empty()) throw Failure{input.name + ":" + parsed.error};
    // The tree has to be in place first, because readModHeader() works on input.root.
    input.root = std::move(parsed.root);
    ModHeaderRead header = readModHeader(input.root);
    if (header.failure)
        throw Failure{input.where(header.failure->line) + ": " + header.failure->message};
    input.mod = std::move(header.header);
    return input;
}

std::string refusal(const std::vector<PatchInput>& inputs, std::size_t index,
                    const PatchFailure& f) {
    const PatchInput& input = inputs[index];
    // A negative otherPatch means that this patch failed by itself. Otherwise it is an index into
    // inputs, and the message names both places, as in "a.toml:3 and b.toml:7 both set ...".
    if (f.otherPatch < 0) return input.where(f.line) + ": " + f.message + input.modNote();
    const PatchInput& other = inputs[static_cast<std::size_t>(f.otherPatch)];
    std::string notes = other.modNote() + input.modNote();
    return other.where(f.otherLine) + " and " + input.where(f.line) + " both set " + f.message +
           notes + " (--last-wins takes the later)";
}

// The patch that puts back what an apply changed, written beside nothing.
void writeRevertPatch(platform::FileSystem& fs, const std::string& path, const Document& now,
                      const Document& before, const platform::FileIdentity& like) {
    // The arguments run backwards on purpose of the result: comparing from the new state to the
    // old gives the patch that leads back to the old values.
    Document patch = compareDocuments(now, before).patch;
    patch.revert = true;
    const std::string text =
        endsWithIgnoringCase(path, ".json") ? toJson(patch) + '\n' : toToml(patch);
    const platform::WriteOutcome out = edit::writeNewFile(
        fs, platform::directoryOf(path), platform::nameOf(path), bytesOf(text), like);
    if (!out.ok())
        throw Failure{
            // By now the changed contents have been written, so the message has to say so along
            // with the failure.
            failedWrite(path, out, "\rThe file was changed; no revert patch was written.")};
}

int apply(platform::FileSystem& fs, const ApplyOptions& options, Streams io) {
    LoadedFile file = load(fs, options.file, io.err, ToWrite::Yes);
    // Tested early although the revert patch is written last. Otherwise a name already taken would
    // come to light only after the file had been changed.
    if (!options.revert.empty()) mustNotExist(fs, options.revert);
    // Standard input can be read to its end once; a second "-" would find nothing there and pass
    // for an empty patch.
    if (std::count(options.patches.begin(), options.patches.end(), "-") > 1)
        throw Failure{"standard input (-) holds one patch; it is named more than once"};
    // All patches are read before the first is merged. A byte patch is therefore applied to the
    // file as loaded, not to the result of the patches before it.
    std::vector<PatchInput> inputs;
    for (const std::string& path : options.patches)
        inputs.push_back(readPatch(path, options, file, io.in));

    // The patches go into the loaded document in turn; what they change is
    // told by comparing with a copy.
    const bool compare = options.dryRun || options.verbose || !options.revert.empty();
    // The copy has to be made before the merging starts. Without an option that needs it, it stays
    // empty and is not compared.
    const Document before = compare ? file.doc : Document{};
    // Shared by all the merges of this run, so that a later patch can be checked against what
    // earlier ones set. With a single patch there is nothing to check and mergePatch() gets null
    // instead.
    Claims claims;
    bool changed = false;
    bool anyPatch = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].empty) {
            io.err << "velkaro: " << inputs[i].name << ": the patch is empty; nothing to do\n";
            continue;
        }
        anyPatch = true;
        std::vector<PatchFailure> warnings;
        // The patch's number is its index in inputs, with empty patches counted too, because
        // refusal() uses it to look the other patch up again.
        MergeOptions merge{options.skipMissing, options.lastWins, static_cast<int>(i),
                           inputs.size() > 1 ? &claims : nullptr, &warnings};
        bool patchChanged = false;
        const auto failure = mergePatch(inputs[i].root, file.doc, &patchChanged, merge);
        // Printed before the failure is thrown, so that warnings from a patch that is then refused
        // are still seen.
        for (const PatchFailure& w : warnings)
            io.err << "velkaro: " << inputs[i].where(w.line) << ": warning: " << w.message
                   << inputs[i].modNote() << '\n';
        if (failure) throw Failure{refusal(inputs, i, *failure)};
        changed = changed || patchChanged;
    }
    const std::vector<std::string> lines =
        compare ? compareDocuments(before, file.doc).lines : std::vector<std::string>{};
    // Returns before the first write. The status follows the net difference from `before`, not
    // `changed`: patches that together lead back to the old values print nothing and give 0.
    if (options.dryRun) {
        printLines(io.out, lines);
        return lines.empty() ? 0 : 1;
    }
    // When every patch was empty nothing is written, not even the file named by --output.
    if (!anyPatch) return 0;
    try {
        // A new file is written even if the patches changed no value, since the user asked for
        // one; the file itself is rewritten only when something changed.
        if (!options.output.empty()) {
            writeNewFile(fs, options.output, file);
        } else if (changed) {
            writeInto(fs, options.file, file);
        }
    } catch (Failure& f) {
        // The exception is caught by reference, so the bare throw below passes on the message with
        // this sentence added.
        if (!options.revert.empty()) f.message += " No revert patch was written.";
        throw;
    }
    // Comes after the write, so the lines report changes that were really made.
    if (options.verbose) printLines(io.out, lines);
    if (!options.revert.empty())
        writeRevertPatch(fs, options.revert, file.doc, before, file.identity);
    return 0;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::string_view version,
                   platform::FileSystem& fs, Streams io) {
    CLI::App app{
        "Editor for the ship data in X-Wing's overlay files (*.OVL) and for its pilot files\n"
        "(*.PLT). Without arguments: the full-screen editor, on the files of the current\n"
        "directory (it needs a terminal of at least 80x25). 'velkaro FILE' starts the editor\n"
        "with FILE opened: an overlay file as File > Open opens it, a pilot file in the\n"
        "pilot dialog.",
        "velkaro"};
    app.set_version_flag("--version", "velkaro " + std::string(version));
    // Checked after parsing, so that an unknown option is named first.
    app.require_subcommand(0, 1);

    // These are shared between subcommands: `file` serves dump, diff and craft. That works because
    // at most one subcommand is accepted in a run.
    std::string file, other, release;
    bool json = false;
    DiffOptions diffOptions;
    ApplyOptions applyOptions;

    CLI::App* dumpCmd = app.add_subcommand("dump", "Print an overlay or pilot file as TOML");
    dumpCmd
        ->add_option("FILE", file,
                     "the overlay (*.OVL) or pilot (*.PLT) file; - reads an overlay file from "
                     "standard input")
        ->required();
    dumpCmd->add_flag("--json", json, "print JSON instead");

    CLI::App* diffCmd =
        app.add_subcommand("diff", "Print what differs between two overlay or two pilot files");
    diffCmd->footer("One line a field. Exit status 0: no difference, 1: some, 2: an error.");
    diffCmd->add_option("A", file, "the first file")->required();
    diffCmd->add_option("B", other, "the second file")->required();
    CLI::Option* asPatch = diffCmd->add_flag("--patch", diffOptions.asPatch,
                                             "print the patch that turns A into B instead");
    CLI::Option* jsonFlag =
        diffCmd->add_flag("--json", diffOptions.json,
                          "the patch as JSON; without --patch, the differences as a JSON list");
    diffCmd
        ->add_option("--mod-name", diffOptions.modName,
                     "give the patch a [mod] header with this name")
        ->type_name("NAME")
        ->needs(asPatch);
    // Two separate flags for the parser, turned into the one BytePatchFormat after parsing.
    bool ips = false, bps = false;
    CLI::Option* ipsFlag = diffCmd->add_flag(
        "--ips", ips, "write the bytes the program owns that differ as an IPS patch instead");
    diffCmd->add_flag("--bps", bps, "the same as a BPS patch, which checks its base file by CRC32")
        ->excludes(ipsFlag)
        ->excludes(asPatch)
        ->excludes(jsonFlag);
    // CLI11 applies an exclusion in both directions, so each pair is named once; --ips against
    // --bps is settled above.
    ipsFlag->excludes(asPatch)->excludes(jsonFlag);

    CLI::App* applyCmd = app.add_subcommand("apply", "Write patches into a file in place");
    applyCmd->footer(
        "A PATCH is TOML, JSON when its name ends in .json, or an IPS or BPS byte patch. Several\n"
        "are merged in the order given and written once; two that set a field to different\n"
        "values are refused. Only fields whose value differs are written; bytes the program\n"
        "does not own are never touched. --dry-run exits 0 when nothing would change, 1 when\n"
        "something would, 2 on an error.");
    applyCmd->add_option("FILE", applyOptions.file, "the overlay or pilot file to change")
        ->required();
    applyCmd->add_option("PATCH", applyOptions.patches, "the patches; - reads standard input")
        ->required();
    applyCmd
        ->add_option("--output", applyOptions.output,
                     "write a new file NEW instead; never replaces a file")
        ->type_name("NEW");
    CLI::Option* dryRun =
        applyCmd->add_flag("--dry-run", applyOptions.dryRun, "print the changes and write nothing");
    applyCmd->add_flag("-v,--verbose", applyOptions.verbose, "print the changes made");
    applyCmd
        ->add_option(
            "--revert-patch", applyOptions.revert,
            "also write the patch R that puts back what the apply changed; never replaces a file")
        ->type_name("R")
        ->excludes(dryRun);
    applyCmd->add_flag("--skip-missing", applyOptions.skipMissing,
                       "leave out craft the file's release lacks, with a warning each");
    applyCmd->add_flag("--last-wins", applyOptions.lastWins,
                       "where patches set a field to different values, take the later");
    applyCmd->add_flag("--json", applyOptions.json, "standard input holds a JSON patch");

    CLI::App* craftCmd = app.add_subcommand("craft", "List the craft names a patch may use");
    craftCmd->footer("In list order, with their index.");
    craftCmd->add_option("--release", release, "the release: 1.0, 1.1, 1.1a or 1.2")
        ->type_name("R");
    craftCmd->add_option("FILE", file, "an overlay file, whose release is taken");

    bool schemaJsonFlag = false;
    CLI::App* schemaCmd =
        app.add_subcommand("schema", "Print every key a dump or patch may hold, one line a key");
    schemaCmd->add_flag("--json", schemaJsonFlag, "print a JSON Schema (draft 2020-12) instead");

    // Set after the commands are made, which would take it over: the keys are
    // the editor's, for its own help only.
    app.footer(
        "Editor keys: F1 help, F10 menu, Alt+letter menus and buttons, Tab next field,\n"
        "F6 next window, Enter OK, Esc Cancel, Ctrl+Q or Ctrl+C exit (asking first when\n"
        "there are unsaved changes). Esc then a digit is a function key (Esc 0 is F10),\n"
        "Esc then a letter is Alt and the letter.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version, with exit code 0. Their text goes through
        // writeOutput(), so a closed or full standard output still ends with status 2.
        if (e.get_exit_code() == 0) {
            try {
                int status = 0;
                writeOutput(io.out, [&] { status = app.exit(e, io.out, io.err); });
                return status;
            } catch (const Failure& f) {
                io.err << "velkaro: " << f.message << '\n';
                return kFailed;
            }
        }
        // Printed here instead of through app.exit(), which would return CLI11's own error codes
        // rather than 2.
        io.err << "velkaro: " << e.what() << "\nRun 'velkaro --help' for more information.\n";
        return kFailed;
    }

    // The parser accepts a line without a subcommand, so that case has to be refused here.
    if (app.get_subcommands().empty()) {
        io.err << "velkaro: a command is needed: dump, diff, apply, craft or schema (none starts "
                  "the editor)\n"
                  "Run 'velkaro --help' for more information.\n";
        return kFailed;
    }
    // The exclusions above keep ips and bps from both being set, so the order of the tests does
    // not matter.
    diffOptions.bytes = ips   ? BytePatchFormat::Ips
                        : bps ? BytePatchFormat::Bps
                              : BytePatchFormat::None;
    try {
        // A subcommand converts to true when it was on the command line. One of them is at this
        // point, so what is left after the four tests is apply.
        if (*dumpCmd) return dump(fs, file, json, io);
        if (*diffCmd) return diff(fs, file, other, diffOptions, io);
        if (*craftCmd) return craft(fs, release, file, io);
        if (*schemaCmd) {
            writeOutput(io.out, [&] { io.out << (schemaJsonFlag ? schemaJson() : schemaTable()); });
            return 0;
        }
        // An unset variable gives an empty name: never the file itself.
        for (const auto& [option, name] : {std::pair{"--output", &applyOptions.output},
                                           std::pair{"--revert-patch", &applyOptions.revert}})
            if (applyCmd->count(option) &&
                name->find_first_not_of(" \t\n\r\f\v") == std::string::npos)
                throw Failure{std::string(option) + ": the name of the new file is empty"};
        return apply(fs, applyOptions, io);
    } catch (const Failure& f) {
        // Failure does not derive from std::exception and needs its own handler. std::bad_alloc
        // does, so it has to stand before the general one. All three go on to the return of
        // kFailed below.
        io.err << "velkaro: " << f.message << '\n';
    } catch (const std::bad_alloc&) {
        io.err << "velkaro: out of memory\n";
    } catch (const std::exception& e) {
        io.err << "velkaro: " << e.what() << '\n';
    }
    return kFailed;
}

}  // namespace velkaro::cli

#include "cli/commands.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/diff.hpp"
#include "cli/document.hpp"
#include "cli/json_text.hpp"
#include "cli/patch.hpp"
#include "cli/toml_text.hpp"
#include "edit/file_writes.hpp"
#include "platform/durable_write.hpp"
#include "platform/streams.hpp"

namespace velkaro::cli {

namespace {

constexpr int kFailed = 2;

// Far larger than the overlay file of any release or any pilot file: a
// file past it is refused before it is read whole.
constexpr std::uint64_t kLargestFile = 16 * 1024 * 1024;

// A message for stderr; every failure ends the command with status 2.
struct Failure {
    std::string message;
};

// What went wrong with a file, naming it once: the file system's messages
// mostly name it already ("Cannot open XW.OVL: ...").
Failure fileFailure(const std::string& path, const std::string& message) {
    if (message.find(platform::nameOf(path)) != std::string::npos) return {message};
    return {path + ": " + message};
}

// A whole file, read into memory that was not cleared first: the file is
// large and every byte of it is read.
struct FileBuffer {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;

    std::span<std::uint8_t> bytes() const { return {data.get(), size}; }
};

struct LoadedFile {
    const ovl::GameVersion* version = nullptr;  // null for a pilot file
    ovl::OverlayContents overlay;
    FileBuffer whole;  // a pilot file always; an overlay file when it is to be written
    platform::FileIdentity identity;
    Document doc;
};

bool endsWithIgnoringCase(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

pilots::PilotBytes pilotBytesOf(std::span<const std::uint8_t> file) {
    pilots::PilotBytes owned{};
    std::copy_n(file.begin() + pilots::pilot_layout::kOwned.offset, owned.size(), owned.begin());
    return owned;
}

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

enum class ToWrite { No, Yes };

// A load as the editor's: a write that a kill or a crash cut short is put
// right first, and the user told. An overlay file's other bytes are read
// only for writing.
LoadedFile load(platform::FileSystem& fs, const std::string& path, std::ostream& err,
                ToWrite toWrite = ToWrite::No) {
    const platform::Recovery recovery = platform::recoverInterruptedWrite(fs, path);
    if (!recovery.status) throw fileFailure(path, recovery.status.message);
    if (recovery.restored)
        err << "velkaro: " << path
            << " was being written when a program stopped; its old contents have been put back\n";
    platform::Status why;
    const auto identity = fs.identify(path, &why);
    if (!identity) throw fileFailure(path, why.message);
    if (identity->size > kLargestFile)
        throw Failure{path + ": the file is " + std::to_string(identity->size) +
                      " bytes, larger than any overlay or pilot file (" +
                      std::to_string(kLargestFile / (1024 * 1024)) + " MiB at most)"};

    ovl::ReadOutcome read = ovl::readOverlayFile(fs, path, ovl::KeepBytes::None);
    LoadedFile file;
    file.identity = *identity;
    if (read.problem == ovl::ReadProblem::None) {
        file.version = read.contents.version;
        file.overlay = std::move(read.contents);
        if (toWrite == ToWrite::Yes) file.whole = wholeFile(fs, path);
        file.doc = overlayDocument(file.overlay);
        return file;
    }
    if (read.problem != ovl::ReadProblem::NotRecognised) throw fileFailure(path, read.reason);
    if (!endsWithIgnoringCase(path, ".plt"))
        throw Failure{path + ": not an overlay file of a known release, nor a pilot file (*.PLT)"};
    file.whole = wholeFile(fs, path);
    if (file.whole.size < pilots::pilot_layout::kMinimumFileSize)
        throw Failure{path + ": the file is " + std::to_string(file.whole.size) +
                      " bytes long; a pilot file has at least " +
                      std::to_string(pilots::pilot_layout::kMinimumFileSize) + " bytes"};
    file.doc = pilotDocument(pilots::decodePilot(pilotBytesOf(file.whole.bytes())));
    return file;
}

// A patch's text without a UTF-8 byte-order mark, which many editors write.
// It may come from any readable file, a FIFO or a pipe as well.
std::string readPatchText(const std::string& path, const std::string& shownName,
                          std::istream& in) {
    std::string text;
    if (path == "-") {
        try {
            std::streambuf& from = *in.rdbuf();
            char chunk[16 * 1024];
            while (text.size() <= kPatchBytesLimit) {
                const std::streamsize got = from.sgetn(chunk, sizeof chunk);
                if (got <= 0) break;
                text.append(chunk, static_cast<std::size_t>(got));
            }
        } catch (const std::system_error& e) {
            throw Failure{"standard input: " + e.code().message()};
        }
    } else {
        platform::StreamText read = platform::readStream(path, kPatchBytesLimit);
        if (!read.status) throw fileFailure(path, read.status.message);
        text = std::move(read.text);
    }
    if (text.size() > kPatchBytesLimit)
        throw Failure{shownName + ": the patch is larger than " +
                      std::to_string(kPatchBytesLimit / (1024 * 1024)) +
                      " MiB; no patch of a file needs so much"};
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
        out.flush();
    } catch (const std::system_error& e) {
        throw Failure{"standard output: " + e.code().message()};
    }
    if (!out) throw Failure{"standard output: the write failed"};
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
    const pilots::PilotRecord before = pilots::decodePilot(old);
    const pilots::PilotBytes encoded = pilots::encodePilot(now);
    pilots::PilotBytes out = old;
    auto take = [&](Field f, bool differs) {
        if (!differs) return;
        for (std::uint32_t i = f.offset; i < f.end(); ++i)
            out[i - kOwned.offset] = encoded[i - kOwned.offset];
    };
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
    const std::span<std::uint8_t> out = file.whole.bytes();
    if (!file.version) {
        const pilots::PilotBytes owned =
            changedPilotBytes(pilotBytesOf(out), pilotFromDocument(doc));
        std::copy(owned.begin(), owned.end(), out.begin() + pilots::pilot_layout::kOwned.offset);
        return out;
    }
    const ovl::GameVersion& v = *file.version;
    const ovl::OverlayContents now = overlayFromDocument(doc, v);
    const ovl::SettingFlags& before = file.overlay.settings;
    ovl::putContents(out, now,
                     {before.unlimitedLaserPower != now.settings.unlimitedLaserPower,
                      before.unlimitedProjectiles != now.settings.unlimitedProjectiles,
                      before.missionTimerDisabled != now.settings.missionTimerDisabled});
    return out;
}

std::string failedWrite(const std::string& path, const platform::WriteOutcome& out,
                        const std::string& unchanged) {
    std::string text =
        fileFailure(path, out.status.message).message + platform::afterFailedWrite(out, unchanged);
    // The message box's line breaks, as one line.
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.replace(at, 1, at > 0 && text[at - 1] == '.' ? " " : ". ");
    return text;
}

// Writes the file in place as Save does: a whole new file renamed over it,
// or in place behind a journal.
void writeInto(platform::FileSystem& fs, const std::string& path, LoadedFile& file) {
    platform::Status why;
    const auto now = fs.identify(path, &why);
    if (!now) throw Failure{fileFailure(path, why.message).message + ". Nothing was written."};
    if (!now->sameStateAs(file.identity))
        throw Failure{path + ": changed on disk while it was being read. Nothing was written."};
    const platform::WriteOutcome out = edit::writeInPlace(fs, path, newContents(file));
    if (!out.ok()) throw Failure{failedWrite(path, out, "\rNothing was changed in the file.")};
}

// A new file `output` holding the file with the new owned bytes, with its
// permissions; an existing file is never replaced.
void writeNewFile(platform::FileSystem& fs, const std::string& output, LoadedFile& file) {
    const std::string directory = platform::directoryOf(output);
    const std::string name = platform::nameOf(output);
    if (name.empty() || fs.findFile(directory, name)) throw Failure{output + ": File exists"};
    const platform::WriteOutcome out =
        edit::writeNewFile(fs, directory, name, newContents(file), file.identity);
    if (!out.ok()) throw Failure{failedWrite(output, out, "\rNo file was changed.")};
}

int dump(platform::FileSystem& fs, const std::string& path, bool json, Streams io) {
    print(io.out, load(fs, path, io.err).doc, json);
    return 0;
}

int diff(platform::FileSystem& fs, const std::string& a, const std::string& b, bool asPatch,
         bool json, Streams io) {
    const LoadedFile first = load(fs, a, io.err);
    const LoadedFile second = load(fs, b, io.err);
    if ((first.version == nullptr) != (second.version == nullptr))
        throw Failure{a + " and " + b +
                      " are not the same kind of file (an overlay and a pilot file)"};
    const Difference d = compareDocuments(first.doc, second.doc);
    if (asPatch) {
        print(io.out, d.patch, json);
    } else {
        printLines(io.out, d.lines);
    }
    return d.lines.empty() ? 0 : 1;
}

int apply(platform::FileSystem& fs, const std::string& path, const std::string& patchPath,
          const std::string& output, bool dryRun, Streams io) {
    LoadedFile file = load(fs, path, io.err, dryRun ? ToWrite::No : ToWrite::Yes);
    const std::string shownName = patchPath == "-" ? "<stdin>" : patchPath;
    const std::string text = readPatchText(patchPath, shownName, io.in);
    // What a redirect that failed leaves: told, as no patch changes nothing.
    if (text.empty()) {
        io.err << "velkaro: " << shownName << ": the patch is empty; nothing to do\n";
        return 0;
    }
    const ParsedPatch patch =
        endsWithIgnoringCase(patchPath, ".json") ? parseJsonPatch(text) : parseTomlPatch(text);
    if (!patch.error.empty()) throw Failure{shownName + ":" + patch.error};
    // The patch goes into the loaded document; a dry run compares it with a copy.
    const Document before = dryRun ? file.doc : Document{};
    bool changed = false;
    if (const auto failure = mergePatch(patch.root, file.doc, &changed))
        throw Failure{shownName + ":" + std::to_string(failure->line) + ": " + failure->message};
    if (dryRun) {
        printLines(io.out, compareDocuments(before, file.doc).lines);
        return 0;
    }
    if (!output.empty()) {
        writeNewFile(fs, output, file);
    } else if (changed) {
        writeInto(fs, path, file);
    }
    return 0;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::string_view version,
                   platform::FileSystem& fs, Streams io) {
    CLI::App app{
        "Editor for the ship data in X-Wing's overlay files (*.OVL) and for its pilot files\n"
        "(*.PLT). Without arguments: the full-screen editor, on the files of the current\n"
        "directory (it needs a terminal of at least 80x25).",
        "velkaro"};
    app.set_version_flag("--version", "velkaro " + std::string(version));
    app.footer(
        "Editor keys: F10 menu, Alt+letter menus and buttons, Tab next field, F6 next\n"
        "window, Enter OK, Esc Cancel, Ctrl+Q exit. Esc then a digit is a function\n"
        "key (Esc 0 is F10), Esc then a letter is Alt and the letter.");
    // Checked after parsing, so that an unknown option is named first.
    app.require_subcommand(0, 1);

    std::string file, other, patchPath, output;
    bool json = false, asPatch = false, dryRun = false;

    CLI::App* dumpCmd = app.add_subcommand("dump", "Print an overlay or pilot file as TOML");
    dumpCmd->add_option("FILE", file, "the overlay (*.OVL) or pilot (*.PLT) file")->required();
    dumpCmd->add_flag("--json", json, "print JSON instead");

    CLI::App* diffCmd =
        app.add_subcommand("diff", "Print what differs between two overlay or two pilot files");
    diffCmd->footer("One line a field. Exit status 0: no difference, 1: some, 2: an error.");
    diffCmd->add_option("A", file, "the first file")->required();
    diffCmd->add_option("B", other, "the second file")->required();
    diffCmd->add_flag("--patch", asPatch, "print the patch that turns A into B instead");
    diffCmd->add_flag("--json", json, "the patch as JSON");

    CLI::App* applyCmd = app.add_subcommand("apply", "Write a patch into a file in place");
    applyCmd->footer(
        "PATCH is TOML, or JSON when its name ends in .json. Only fields whose value differs\n"
        "are written; bytes the program does not own are never touched.");
    applyCmd->add_option("FILE", file, "the overlay or pilot file to change")->required();
    applyCmd->add_option("PATCH", patchPath, "the patch; - reads standard input")->required();
    applyCmd->add_option("--output", output, "write a new file NEW instead; never replaces a file")
        ->type_name("NEW");
    applyCmd->add_flag("--dry-run", dryRun, "print the changes and write nothing");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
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
        io.err << "velkaro: " << e.what() << "\nRun 'velkaro --help' for more information.\n";
        return kFailed;
    }

    if (app.get_subcommands().empty()) {
        io.err << "velkaro: a command is needed: dump, diff or apply (none starts the editor)\n"
                  "Run 'velkaro --help' for more information.\n";
        return kFailed;
    }
    try {
        if (*dumpCmd) return dump(fs, file, json, io);
        if (*diffCmd) return diff(fs, file, other, asPatch, json, io);
        // An unset variable gives an empty name: never the file itself.
        if (applyCmd->count("--output") &&
            output.find_first_not_of(" \t\n\r\f\v") == std::string::npos)
            throw Failure{"--output: the name of the new file is empty"};
        return apply(fs, file, patchPath, output, dryRun, io);
    } catch (const Failure& f) {
        io.err << "velkaro: " << f.message << '\n';
    } catch (const std::bad_alloc&) {
        io.err << "velkaro: out of memory\n";
    }
    return kFailed;
}

}  // namespace velkaro::cli

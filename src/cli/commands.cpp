#include "cli/commands.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cli/diff.hpp"
#include "cli/document.hpp"
#include "cli/json_text.hpp"
#include "cli/patch.hpp"
#include "cli/toml_text.hpp"
#include "edit/file_writes.hpp"
#include "platform/durable_write.hpp"

namespace velkaro::cli {

namespace {

constexpr int kFailed = 2;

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

// The message box's line breaks, as one line.
std::string oneLine(std::string text) {
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.replace(at, 1, at > 0 && text[at - 1] == '.' ? " " : ". ");
    return text;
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
// Another program holds the file's write lock: the command writes nothing.
Failure busy(const std::string& path) { return {path + ": being written by another program"}; }

LoadedFile load(platform::FileSystem& fs, const std::string& path, std::ostream& err,
                ToWrite toWrite = ToWrite::No) {
    const platform::Recovery recovery = platform::recoverInterruptedWrite(fs, path);
    if (recovery.status.error == platform::kFileBusy) throw busy(path);
    if (!recovery.status) throw fileFailure(path, recovery.status.message);
    if (!recovery.note.empty()) err << "velkaro: " << oneLine(recovery.note) << '\n';
    if (recovery.restored)
        err << "velkaro: " << path
            << " was being written when a program stopped; its old contents have been put back\n";
    platform::Status why;
    const auto identity = fs.identify(path, &why);
    if (!identity) throw fileFailure(path, why.message);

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

std::string readPatchText(platform::FileSystem& fs, const std::string& path, std::istream& in) {
    if (path == "-") return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    platform::Status why;
    auto handle = fs.open(path, platform::OpenMode::ReadOnly, &why);
    if (!handle) throw fileFailure(path, why.message);
    std::string text(static_cast<std::size_t>(handle->size()), '\0');
    if (why = handle->read(0, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()}); !why)
        throw fileFailure(path, why.message);
    return text;
}

void print(std::ostream& out, const Document& doc, bool json) {
    if (json) {
        out << toJson(doc) << '\n';
    } else {
        out << toToml(doc);
    }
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
    return oneLine(fileFailure(path, out.status.message).message +
                   platform::afterFailedWrite(out, unchanged));
}

// Writes the file in place as Save does: a whole new file renamed over it,
// or in place behind a journal.
void writeInto(platform::FileSystem& fs, const std::string& path, LoadedFile& file) {
    platform::Status why;
    const auto now = fs.identify(path, &why);
    if (!now) throw Failure{fileFailure(path, why.message).message + ". Nothing was written."};
    // Checked again under the file's write lock, from which on no other
    // program that takes it writes until this one is done.
    const platform::WriteOutcome out =
        edit::writeInPlace(fs, path, newContents(file), &file.identity);
    if (out.refused == platform::Refusal::Busy) throw busy(path);
    if (out.refused == platform::Refusal::Changed)
        throw Failure{path + ": changed on disk while it was being read. Nothing was written."};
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
        for (const std::string& line : d.lines) io.out << line << '\n';
    }
    return d.lines.empty() ? 0 : 1;
}

int apply(platform::FileSystem& fs, const std::string& path, const std::string& patchPath,
          const std::string& output, bool dryRun, Streams io) {
    LoadedFile file = load(fs, path, io.err, dryRun ? ToWrite::No : ToWrite::Yes);
    const std::string text = readPatchText(fs, patchPath, io.in);
    const std::string shownName = patchPath == "-" ? "<stdin>" : patchPath;
    const ParsedPatch patch =
        endsWithIgnoringCase(patchPath, ".json") ? parseJsonPatch(text) : parseTomlPatch(text);
    if (!patch.error.empty()) throw Failure{shownName + ":" + patch.error};
    // The patch goes into the loaded document; a dry run compares it with a copy.
    const Document before = dryRun ? file.doc : Document{};
    bool changed = false;
    if (const auto failure = mergePatch(patch.table, file.doc, &changed))
        throw Failure{shownName + ":" + (failure->line ? std::to_string(failure->line) + ":" : "") +
                      " " + failure->message};
    if (dryRun) {
        for (const std::string& line : compareDocuments(before, file.doc).lines)
            io.out << line << '\n';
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
        if (e.get_exit_code() == 0) return app.exit(e, io.out, io.err);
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
        return apply(fs, file, patchPath, output, dryRun, io);
    } catch (const Failure& f) {
        io.err << "velkaro: " << f.message << '\n';
        return kFailed;
    }
}

}  // namespace velkaro::cli

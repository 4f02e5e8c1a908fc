/*
 * Runs an import in two calls: readForImport recovers both files and reads the source's slots into
 * memory, and writeImport puts those slots into the destination. The byte work is done by
 * readImportSource and writeImportSlots; here their problems become messages that also say which
 * side failed. No lock or open file is held between the calls, so the destination may change
 * meanwhile, which is why writeImport can take an accepted state.
 */
#include "edit/import_command.hpp"

#include <utility>

#include "edit/disk_checks.hpp"

namespace velkaro::edit {

namespace {

constexpr const char* kImportError = "Import Error";

ImportFailure fileProblem(ImportProblem problem, ImportSide side, const std::string& name,
                          const std::string& what) {
    // An unrecognised file gets a fixed text and title, so `what`, with the reason in it, is not
    // shown for it.
    if (problem == ImportProblem::NotRecognised)
        return {{name + " is invalid .OVL File", "Version Info..."}, side};
    return {{what, kImportError}, side};
}

}  // namespace

ImportRead readForImport(platform::FileSystem& fs, const std::string& sourcePath,
                         const std::string& destinationPath, const std::string& sourceName) {
    ImportRead read;
    // What a stopped write left half done is put back before either is read;
    // the source is read under its read lock.
    std::unique_ptr<platform::FileLock> reading;
    // Notes gathered before a failure stay in the result: if the destination is put back and the
    // source then fails, the destination's note is still returned.
    for (const auto& [path, side] : {std::pair{destinationPath, ImportSide::Destination},
                                     std::pair{sourcePath, ImportSide::Source}}) {
        platform::Status failed;
        std::string note =
            recoverFile(fs, path, failed, side == ImportSide::Source ? &reading : nullptr);
        if (!failed) {
            read.failure = ImportFailure{
                {"Cannot import:\r" + failed.message + "\rNothing was written.", kImportError},
                side};
            return read;
        }
        if (!note.empty()) read.notes.push_back({std::move(note), kImportError});
    }
    // `reading` is declared outside the loop so that the lock outlives it and covers this read; it
    // is released on return.
    read.source = readImportSource(fs, sourcePath);
    if (read.source.problem != ImportProblem::None)
        read.failure = fileProblem(read.source.problem, ImportSide::Source, sourceName,
                                   "Cannot import from " + sourceName + ":\r" + read.source.reason +
                                       "\rNothing was written.");
    return read;
}

// The open file's state is noted even after a failed write that may have left the new bytes on
// disk, before the failure is returned. noteTablesInFile is not called, because an import changes
// the file and not the tables held in `file`.
std::optional<ImportFailure> writeImport(OpenFile& file, platform::FileSystem& fs,
                                         const std::string& destinationPath,
                                         const std::string& destinationName,
                                         const ImportSource& source, bool intoOpenFile,
                                         const platform::FileIdentity* accepted) {
    const ImportResult result = writeImportSlots(fs, destinationPath, source, accepted);
    // The program's own import: a later Save writes over it without asking.
    if (intoOpenFile && (result.problem == ImportProblem::None ||
                         result.write.state == platform::DiskState::OldOrNew ||
                         result.write.state == platform::DiskState::New))
        noteOpenFileWritten(file, fs, destinationPath, {});
    if (result.problem == ImportProblem::None) return std::nullopt;
    // Only WriteFailed has a write outcome to describe; the other problems are found before the
    // write starts, so the destination is unchanged.
    const std::string outcome =
        result.problem == ImportProblem::WriteFailed
            ? platform::afterFailedWrite(result.write, "\rNothing was changed in the file.")
            : std::string("\rNothing was changed in the file.");
    return fileProblem(result.problem, ImportSide::Destination, destinationName,
                       "Cannot import into " + destinationName + ":\r" + result.reason + outcome);
}

Message importDoneMessage(const std::string& sourceName, const std::string& destinationName) {
    return {"Import of " + sourceName + "\rto " + destinationName + " complete",
            "Import Ship Data"};
}

}  // namespace velkaro::edit

// Load, Save in place and Save As of a "1.2" file, each beside its floor:
// plain pread and pwrite of the 23 records of 224 bytes (plus, for Save As,
// the copy and the rename it cannot do without).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

#include "mainwin/program.hpp"
#include "ovl/game_version.hpp"
#include "ovl/overlay_file.hpp"
#include "ovl/record_layout.hpp"
#include "platform/file_system.hpp"
#include "scratch.hpp"
#include "ui/desktop.hpp"
#include "ui/headless_backend.hpp"

namespace velkaro::bench {
namespace {

// Times reading an overlay file, saving over it and saving it under a new name, and beside each
// the bare system calls that move the same data. The benchmarks share one scratch directory and
// mostly one overlay file, so each has to leave that file fit for the next. The in-place save gets
// its file system as an argument, which lets a wrapper whose flushes do nothing separate the cost
// of fsync from the rest. The raw versions take the record count and table offset from the "1.2"
// entry, which the lookup has to find, since its result is dereferenced at once.
const ovl::GameVersion& v12() { return *ovl::findGameVersion("1.2"); }

// The real file system, but a flush that does not wait for the disk: the
// save's own work without fsync, beside the raw writes without it.
class NoSyncFile final : public platform::ByteFile {
public:
    // Takes ownership of f, which must not be null because reads and writes go straight to it.
    explicit NoSyncFile(std::unique_ptr<platform::ByteFile> f) : f_(std::move(f)) {}
    std::uint64_t size() const override { return f_->size(); }
    platform::Status read(std::uint64_t at, std::span<std::uint8_t> out) override {
        return f_->read(at, out);
    }
    platform::Status write(std::uint64_t at, std::span<const std::uint8_t> data) override {
        return f_->write(at, data);
    }
    // Reports success without passing the flush on, so the caller carries on as after a flush that
    // worked.
    platform::Status flush() override { return platform::Status::success(); }

private:
    std::unique_ptr<platform::ByteFile> f_;
};

class NoSyncNewFile final : public platform::NewFile {
public:
    explicit NoSyncNewFile(std::unique_ptr<platform::NewFile> f) : f_(std::move(f)) {}
    platform::Status write(std::span<const std::uint8_t> data) override { return f_->write(data); }
    platform::Status setAttributes(const platform::FileIdentity& like, bool keepOwner) override {
        return f_->setAttributes(like, keepOwner);
    }
    // The data still goes through to the real file; just the wait for the disk is dropped.
    platform::Status flush() override { return platform::Status::success(); }
    platform::Status link(const std::string& name) override { return f_->link(name); }

private:
    std::unique_ptr<platform::NewFile> f_;
};

// Forwards to the real file system, but wraps what open and create return and does nothing in
// syncDirectory. All three places matter: one flush left real would put the disk's wait back into
// a figure meant to be without it.
class NoSyncFileSystem final : public platform::FileSystem {
public:
    platform::FileSystem& real = platform::realFileSystem();
    std::string currentDirectory() const override { return real.currentDirectory(); }
    platform::Status setCurrentDirectory(const std::string& p) override {
        return real.setCurrentDirectory(p);
    }
    std::vector<std::string> drives() const override { return real.drives(); }
    std::string driveOf(const std::string& p) const override { return real.driveOf(p); }
    std::optional<std::vector<platform::DirEntry>> list(const std::string& d,
                                                        platform::Status* why) const override {
        return real.list(d, why);
    }
    std::optional<std::string> findFile(const std::string& d, const std::string& n) const override {
        return real.findFile(d, n);
    }
    std::unique_ptr<platform::ByteFile> open(const std::string& p, platform::OpenMode m,
                                             platform::Status* why) override {
        auto f = real.open(p, m, why);
        // A failed open stays null instead of becoming a wrapper around nothing, so the caller can
        // still test for it.
        return f ? std::make_unique<NoSyncFile>(std::move(f)) : nullptr;
    }
    std::optional<platform::FileIdentity> identify(const std::string& p,
                                                   platform::Status* why) const override {
        return real.identify(p, why);
    }
    std::unique_ptr<platform::NewFile> create(const std::string& d,
                                              platform::Status* why) override {
        auto f = real.create(d, why);
        return f ? std::make_unique<NoSyncNewFile>(std::move(f)) : nullptr;
    }
    platform::Status replace(const std::string& f, const std::string& t) override {
        return real.replace(f, t);
    }
    platform::Status syncDirectory(const std::string&) override { return {}; }
    platform::Status remove(const std::string& p) override { return real.remove(p); }
};

// The one path that the load, in-place and raw benchmarks all use; what one of them leaves there
// is what the next one finds.
std::string overlayPath() { return scratch().path(Scratch::kOverlay); }

ovl::OverlayContents loaded() {
    ovl::ReadOutcome r = ovl::readOverlayFile(platform::realFileSystem(), overlayPath());
    // The move is spelled out because a member of a local variable is not moved by a plain return;
    // without it the contents would be copied.
    return std::move(r.contents);
}

void BM_Load(benchmark::State& state) {
    const std::string path = overlayPath();
    // Each round reads the file afresh and also destroys the previous result, so freeing the
    // contents is part of the figure.
    for (auto _ : state) {
        ovl::ReadOutcome r = ovl::readOverlayFile(platform::realFileSystem(), path);
        if (r.problem != ovl::ReadProblem::None) state.SkipWithError(r.reason.c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Load)->Name("load_1.2")->Unit(benchmark::kMicrosecond);

void BM_RawRead(benchmark::State& state) {
    const std::string path = overlayPath();
    std::array<std::uint8_t, ovl::layout::kShipRecordSize> record{};
    const ovl::GameVersion& v = v12();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        for (int i = 0; i < v.shipCount; ++i) {
            // Records lie back to back: record 0 starts at the table offset, record 22 starts 22 *
            // 224 = 4928 bytes after it. The off_t operand makes the product as wide as a file
            // offset.
            const off_t at = v.shipTableOffset + off_t{ovl::layout::kShipRecordSize} * i;
            // A short read counts as a failure too, since the figure stands for whole records.
            if (::pread(fd, record.data(), record.size(), at) != ssize_t(record.size()))
                state.SkipWithError("pread");
            benchmark::DoNotOptimize(record);
        }
        ::close(fd);
    }
}
BENCHMARK(BM_RawRead)->Name("floor_pread_23_records")->Unit(benchmark::kMicrosecond);

// Each save changes what it writes: one craft's hull, or every craft's.
void BM_SaveInPlace(benchmark::State& state, bool sync, bool everyCraft) {
    const std::string path = overlayPath();
    // Loaded once, outside the timing; the rounds then change this copy in memory and write it out
    // again.
    ovl::OverlayContents c = loaded();
    NoSyncFileSystem noSync;
    platform::FileSystem& fs = sync ? platform::realFileSystem() : noSync;
    std::int16_t hull = 1;
    for (auto _ : state) {
        // Starts from 1, so the first save writes 2 and no two saves in a row write the same
        // value. After 32767 the conversion back to 16 bits gives -32768, so a long run simply
        // goes on.
        ++hull;
        // Touches the first craft alone or all of them; the others keep the values they were
        // loaded with.
        for (std::size_t i = 0; i < (everyCraft ? c.ships.size() : 1); ++i) c.ships[i].hull = hull;
        if (platform::Status st = ovl::writeOverlayFile(fs, path, c); !st)
            state.SkipWithError(st.message.c_str());
    }
    // The loop leaves altered hulls in the shared file, so it is written anew before the next
    // benchmark uses it.
    scratch().writeOverlay(Scratch::kOverlay);
}
BENCHMARK_CAPTURE(BM_SaveInPlace, one, true, false)
    ->Name("save_in_place")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveInPlace, one_no_fsync, false, false)
    ->Name("save_in_place_without_fsync")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveInPlace, every, true, true)
    ->Name("save_in_place_every_craft_changed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveInPlace, every_no_fsync, false, true)
    ->Name("save_in_place_every_craft_changed_without_fsync")
    ->Unit(benchmark::kMicrosecond);

void BM_RawWrite(benchmark::State& state, bool sync) {
    const std::string path = overlayPath();
    const auto& bytes = scratch().overlayBytes();
    const ovl::GameVersion& v = v12();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        for (int i = 0; i < v.shipCount; ++i) {
            const off_t at = v.shipTableOffset + off_t{ovl::layout::kShipRecordSize} * i;
            // The file offset also indexes the bytes in memory, which works because they are an
            // image of the whole file from its start. The same bytes go back to the same places,
            // so the file keeps its contents.
            if (::pwrite(fd, bytes.data() + at, ovl::layout::kShipRecordSize, at) !=
                ssize_t(ovl::layout::kShipRecordSize))
                state.SkipWithError("pwrite");
        }
        // One flush after all the records, not one for each, so its cost is counted once per
        // round.
        if (sync && ::fsync(fd) != 0) state.SkipWithError("fsync");
        ::close(fd);
    }
}
BENCHMARK_CAPTURE(BM_RawWrite, fsync, true)
    ->Name("floor_pwrite_23_records")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawWrite, no_fsync, false)
    ->Name("floor_pwrite_23_records_without_fsync")
    ->Unit(benchmark::kMicrosecond);

// The least a save that survives a crash does: the whole file written into
// a new one beside it, flushed, renamed over the old one, the directory flushed.
void BM_RawReplace(benchmark::State& state, bool sync) {
    const std::string path = overlayPath();
    // In the same directory as the file it replaces, because rename cannot move a file to another
    // file system.
    const std::string fresh = scratch().path(".replacement.new");
    const auto& bytes = scratch().overlayBytes();
    for (auto _ : state) {
        const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (::write(out, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            state.SkipWithError("write");
        // Flushed before the rename, so that after a crash the name does not lead to a file whose
        // data never reached the disk.
        if (sync && ::fsync(out) != 0) state.SkipWithError("fsync");
        ::close(out);
        if (::rename(fresh.c_str(), path.c_str()) != 0) state.SkipWithError("rename");
        // The rename is a change to the directory, and flushing the file does not cover it; the
        // directory needs an fsync of its own.
        if (sync) {
            const int dir = ::open(scratch().dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (::fsync(dir) != 0) state.SkipWithError("fsync of the directory");
            ::close(dir);
        }
    }
}
BENCHMARK_CAPTURE(BM_RawReplace, fsync, true)
    ->Name("floor_write_new_file_rename")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawReplace, no_fsync, false)
    ->Name("floor_write_new_file_rename_without_fsync")
    ->Unit(benchmark::kMicrosecond);

// Save As through the application, as its dialog's OK runs it: copy to a
// temporary file, write everything into it, rename it to the new name.
void BM_SaveAs(benchmark::State& state) {
    ui::HeadlessBackend backend;
    ui::Desktop desktop(backend);
    auto app = mainwin::startApp(desktop, platform::realFileSystem());
    // Fills in the Open dialog's fields directly and calls the load, so no key events or screen
    // drawing are needed to get a loaded file.
    app->open.Dir1->setPath(scratch().dir());
    app->open.tbFilename->setText(Scratch::kOverlay);
    mainwin::loadOverlayFile(app->fileView);
    if (!app->state.fileLoaded()) {
        state.SkipWithError("not loaded");
        return;
    }
    app->saveAs.Dir1->setPath(scratch().dir());
    // A copy of the state just after loading. Each round puts it back, so every save starts from
    // the same loaded file whatever the one before changed.
    const edit::OpenFile loadedState = app->state;
    const std::string target = scratch().path("COPY.OVL");
    for (auto _ : state) {
        app->saveAs.tbFilename->setText("COPY.OVL");
        mainwin::saveAs(app->fileView);
        state.PauseTiming();
        // Removing the copy also checks that it was written, since unlink fails when there is no
        // such file. It leaves the name free again, so later rounds do not save over an existing
        // file.
        if (::unlink(target.c_str()) != 0) state.SkipWithError("Save As wrote nothing");
        app->state = loadedState;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAs)->Name("save_as")->Unit(benchmark::kMicrosecond);

void BM_RawSaveAs(benchmark::State& state) {
    const std::string source = overlayPath();
    const std::string temporary = scratch().path("tmpfile.ovl");
    const std::string target = scratch().path("COPY.OVL");
    const auto& bytes = scratch().overlayBytes();
    const ovl::GameVersion& v = v12();
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (auto _ : state) {
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        // O_EXCL refuses an existing file; the rename at the end of each round takes the temporary
        // name away, so the next round can create it again.
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
            if (::write(out, buffer.data(), std::size_t(n)) != n) state.SkipWithError("write");
        ::close(in);
        // pwrite carries its own offset, so the records land in the table although the copy left
        // the file position at the end.
        for (int i = 0; i < v.shipCount; ++i) {
            const off_t at = v.shipTableOffset + off_t{ovl::layout::kShipRecordSize} * i;
            if (::pwrite(out, bytes.data() + at, ovl::layout::kShipRecordSize, at) !=
                ssize_t(ovl::layout::kShipRecordSize))
                state.SkipWithError("pwrite");
        }
        if (::fsync(out) != 0) state.SkipWithError("fsync");
        ::close(out);
        if (::rename(temporary.c_str(), target.c_str()) != 0) state.SkipWithError("rename");
        // Cleaning up is kept out of the timing, just as in BM_SaveAs, so the two figures cover
        // the same span.
        state.PauseTiming();
        ::unlink(target.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawSaveAs)->Name("floor_copy_pwrite_23_records_rename")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkaro::bench

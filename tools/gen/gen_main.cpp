// velkaro-gen: writes synthetic overlay and pilot files for tests and demos.

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo_folder.hpp"
#include "file_bytes.hpp"
#include "overlay_gen.hpp"
#include "pilot_gen.hpp"

namespace {

using namespace velkaro;

constexpr const char* kUsage =
    "usage:\n"
    "  velkaro-gen overlay <1.0|1.1|1.1a|1.2> <out> [--seed N] [--size N]\n"
    "                      [--timer-off] [--laser-on] [--projectiles-on]\n"
    "  velkaro-gen pilot <out> [--rank N] [--score N] [--rating N]\n"
    "                    [--killed N] [--captured N] [--seed N] [--size N]\n"
    "  velkaro-gen demo <dir>\n"
    "\n"
    "overlay  an overlay file of the release: its version tag, the ship table with\n"
    "         made-up flight models and the three setting sites (all settings as\n"
    "         shipped unless switched by the options); random bytes elsewhere.\n"
    "         Default size: end of the ship table + 4096 bytes.\n"
    "pilot    a pilot file with killed, captured, rank, score and rating at\n"
    "         offsets 1 to 9 (default all 0); random bytes elsewhere; 256 bytes.\n"
    "demo     creates <dir> with XW10.OVL, XW11.OVL, XW11A.OVL, XW12.OVL, LUKE.PLT,\n"
    "         WEDGE.PLT and BIGGS.PLT; files that already exist are left alone.\n"
    "\n"
    "The same arguments always give the same bytes. An existing <out> is replaced.\n";

// Returns the exit code for wrong arguments, 2, so a command can return the call itself; a failed
// write gives 1.
int usageError(const std::string& message) {
    std::fprintf(stderr, "velkaro-gen: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

// The whole text has to be the number: 12x is refused, and so is a leading blank or plus sign. For
// the unsigned 32-bit seed, 4294967296 is out of range and -1 is refused as well.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    // from_chars into T itself checks the range of T.
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Options of the form "--name value" or "--flag", after the positional arguments.
class Options {
public:
    explicit Options(std::vector<std::string_view> args) : args_(std::move(args)) {}

    // Takes out the first match only. A repeated flag stays in the list and is then reported by
    // leftover.
    bool flag(std::string_view name) {
        for (std::size_t i = 0; i < args_.size(); ++i) {
            if (args_[i] == name) {
                args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    // A missing option counts as success and leaves out as it was, so the caller's default stands.
    // The commands ignore the result: an error is kept in error_ and comes back through leftover.
    template <typename T>
    bool number(std::string_view name, T& out) {
        for (std::size_t i = 0; i < args_.size(); ++i) {
            if (args_[i] != name) continue;
            if (i + 1 >= args_.size()) {
                error_ = std::string(name) + " needs a value";
                return false;
            }
            std::optional<T> value = parseNumber<T>(args_[i + 1]);
            if (!value) {
                error_ =
                    std::string(name) + ": not a number in range: " + std::string(args_[i + 1]);
                return false;
            }
            out = *value;
            // The name and its value go together; a value left behind would be reported as
            // unexpected.
            args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i),
                        args_.begin() + static_cast<std::ptrdiff_t>(i + 2));
            return true;
        }
        return true;
    }

    // Whatever nobody asked for, or a value error.
    std::string leftover() const {
        // The value error goes first, because the failed option is still in args_ and would
        // otherwise be reported as unexpected.
        if (!error_.empty()) return error_;
        if (!args_.empty()) return "unexpected argument: " + std::string(args_.front());
        return {};
    }

private:
    std::vector<std::string_view> args_;
    std::string error_;
};

// The path is used for the success line; a failure prints the message of the status alone.
int finish(const platform::Status& status, const std::string& path) {
    if (!status) {
        std::fprintf(stderr, "velkaro-gen: %s\n", status.message.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}

int overlayCommand(const std::vector<std::string_view>& args) {
    if (args.size() < 2) return usageError("overlay needs a release and an output file");
    const ovl::GameVersion* version = ovl::findGameVersion(args[0]);
    if (!version) return usageError("unknown release: " + std::string(args[0]));
    std::string out(args[1]);
    Options options({args.begin() + 2, args.end()});
    std::uint32_t seed = 1;
    std::uint64_t size = ovlTableEnd(*version) + gen::kBytesAfterTable;
    // Numbers are taken before flags. With --seed --timer-off, the flag is then seen as the bad
    // value of --seed; taken out first, it would let --seed swallow the argument after it.
    options.number("--seed", seed);
    options.number("--size", size);
    // The spec draws its craft from the seed, so the seed has to be parsed by now.
    gen::OverlaySpec spec = gen::defaultOverlaySpec(*version, seed);
    spec.size = size;
    spec.settings.missionTimerDisabled = options.flag("--timer-off");
    spec.settings.unlimitedLaserPower = options.flag("--laser-on");
    spec.settings.unlimitedProjectiles = options.flag("--projectiles-on");
    // Checked before the file is opened, so a mistyped option does not replace an existing file.
    if (std::string left = options.leftover(); !left.empty()) return usageError(left);
    return finish(gen::writeFileBytes(out, gen::makeOverlay(spec)), out);
}

// The options are parsed straight into the spec, so the type of each field sets the range it
// accepts, and a field without an option keeps its default.
int pilotCommand(const std::vector<std::string_view>& args) {
    if (args.empty()) return usageError("pilot needs an output file");
    std::string out(args[0]);
    Options options({args.begin() + 1, args.end()});
    gen::PilotSpec spec;
    options.number("--seed", spec.seed);
    options.number("--size", spec.size);
    options.number("--killed", spec.killed);
    options.number("--captured", spec.captured);
    options.number("--rank", spec.rank);
    options.number("--score", spec.score);
    options.number("--rating", spec.rating);
    if (std::string left = options.leftover(); !left.empty()) return usageError(left);
    return finish(gen::writeFileBytes(out, gen::makePilot(spec)), out);
}

int demoCommand(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return usageError("demo needs exactly one folder");
    std::string directory(args[0]);
    std::vector<gen::DemoFile> files;
    platform::Status status = gen::makeDemoFolder(directory, &files);
    // Printed before the status is looked at, so the files made before a failure are still listed.
    for (const gen::DemoFile& file : files) {
        if (file.created) {
            std::printf("created %s\n", file.name.c_str());
        } else {
            std::printf("kept    %s (%s)\n", file.name.c_str(), file.note.c_str());
        }
    }
    if (!status) {
        std::fprintf(stderr, "velkaro-gen: %s\n", status.message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The views point into argv, which lasts for the whole run.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("no command");
    std::string_view command = args.front();
    std::vector<std::string_view> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A help option anywhere after the command wins, so overlay 1.2 out --help writes nothing. The
    // bare word help is not matched here and can be a file name.
    for (std::string_view arg : rest) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (command == "overlay") return overlayCommand(rest);
    if (command == "pilot") return pilotCommand(rest);
    if (command == "demo") return demoCommand(rest);
    return usageError("unknown command: " + std::string(command));
}

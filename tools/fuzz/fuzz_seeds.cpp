// velkaro-fuzz-seeds: writes the seed corpus of every fuzz target, made by the
// project's own generator: <dir>/<target>/<name>, replacing what is there.
// The same build always writes the same bytes.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/diff.hpp"
#include "cli/byte_patch.hpp"
#include "cli/fuzz/byte_patch_fuzz_input.hpp"
#include "cli/fuzz/patch_fuzz_input.hpp"
#include "cli/json_text.hpp"
#include "cli/toml_text.hpp"
#include "craft_samples.hpp"
#include "file_bytes.hpp"
#include "text/fuzz/numeric_text_fuzz_input.hpp"
#include "overlay_gen.hpp"
#include "pilot_gen.hpp"
#include "platform/write_journal.hpp"
#include "edit/fuzz/import_fuzz_input.hpp"
#include "ui/term/fuzz/input_decoder_fuzz_input.hpp"
#include "weapons/fuzz/rack_picture_fuzz_input.hpp"

namespace {

using namespace velkaro;
using Bytes = std::vector<std::uint8_t>;

// The seed directory of one target. A failure in the constructor or in add ends the program
// through fail, so the builders below carry no error handling, and a partly written corpus comes
// with exit code 1.
class Corpus {
public:
    // mkdir makes one level, so the root has to exist already; main creates it first. EEXIST is
    // accepted, which lets a second run reuse the directories.
    Corpus(std::string root, const std::string& target) : dir_(std::move(root) + "/" + target) {
        if (::mkdir(dir_.c_str(), 0755) != 0 && errno != EEXIST) fail("cannot create " + dir_);
    }
    void add(const std::string& name, const Bytes& bytes) {
        if (platform::Status st = gen::writeFileBytes(dir_ + "/" + name, bytes); !st)
            fail(st.message);
    }
    // Copies by iterators and not as a C string, so NUL bytes inside the text stay in the seed.
    void add(const std::string& name, const std::string& text) {
        add(name, Bytes(text.begin(), text.end()));
    }

    static void fail(const std::string& why) {
        std::fprintf(stderr, "velkaro-fuzz-seeds: %s\n", why.c_str());
        std::exit(1);
    }

private:
    std::string dir_;
};

Bytes overlay(const ovl::GameVersion& v, std::uint32_t seed, bool settingsOn = false) {
    gen::OverlaySpec spec = gen::defaultOverlaySpec(v, seed);
    spec.settings = {settingsOn, settingsOn, settingsOn};
    return gen::makeOverlay(spec);
}

void overlaySeeds(const std::string& root) {
    Corpus c(root, "overlay_fuzz");
    for (const ovl::GameVersion& v : ovl::kGameVersions) {
        const std::string code(v.versionCode);
        c.add(code + "-shipped", overlay(v, 1));
        c.add(code + "-patched", overlay(v, 2, true));
        // Cut inside the last record, and right after the tag.
        gen::OverlaySpec cut = gen::defaultOverlaySpec(v, 3);
        // makeOverlay builds the full table and then cuts, so the lost 100 bytes are the tail of
        // the table and what remains equals the start of the full file for seed 3.
        cut.size = ovlTableEnd(v) - 100;
        c.add(code + "-short", gen::makeOverlay(cut));
        cut.size = v.tagOffset + v.tag.size();
        c.add(code + "-tag-only", gen::makeOverlay(cut));
    }
    c.add("empty", Bytes{});
}

void importSeeds(const std::string& root) {
    Corpus c(root, "import_fuzz");
    // The seed names below take index 0 as 1.0, 1 as 1.1, 2 as 1.1a and 3 as 1.2. A reordered
    // table would still compile and give wrongly named seeds.
    const auto& all = ovl::kGameVersions;
    const auto pair = [](const Bytes& source, const Bytes& destination) {
        return edit::fuzz::encodeImportInput({source, destination});
    };
    c.add("1.0-to-1.2", pair(overlay(all[0], 4), overlay(all[3], 5)));
    c.add("1.2-to-1.0", pair(overlay(all[3], 6), overlay(all[0], 7, true)));
    c.add("1.1-to-1.1a", pair(overlay(all[1], 8), overlay(all[2], 9)));
    // Same release and same seed on both sides, so the two overlays are equal byte for byte.
    c.add("1.1a-to-itself", pair(overlay(all[2], 10), overlay(all[2], 10)));
    gen::OverlaySpec cut = gen::defaultOverlaySpec(all[3], 11);
    cut.size = ovlTableEnd(all[3]) - 1;
    c.add("into-short", pair(overlay(all[1], 12), gen::makeOverlay(cut)));
}

void pilotSeeds(const std::string& root) {
    Corpus c(root, "pilot_fuzz");
    c.add("cadet", gen::makePilot({.seed = 1}));
    c.add("ace",
          gen::makePilot({.seed = 2, .killed = 1, .rank = 5, .score = 123456, .rating = 50000}));
    // Ten bytes are the least that hold offsets 1 to 9, where the pilot values lie; the short seed
    // below, with 9, misses the last of them. The score is negative and the rating is the largest
    // unsigned 16-bit value.
    c.add("odd-flags", gen::makePilot({.seed = 3,
                                       .size = 10,
                                       .killed = 7,
                                       .captured = 1,
                                       .rank = 9,
                                       .score = -42,
                                       .rating = 65535}));
    c.add("short", gen::makePilot({.seed = 4, .size = 9}));
    int n = 0;
    for (const char* text : {"Top Ace", "Ace", "Veteran", "Officer", "Rookie", "General"})
        c.add("text-" + std::to_string(n++), std::string(text));
}

void decoderSeeds(const std::string& root) {
    namespace f = ui::term::fuzz;
    Corpus c(root, "input_decoder_fuzz");
    const ui::Rect desktop{0, 0, 25, 80};
    f::DecoderInput typing{desktop, {}};
    for (char ch : std::string("Hull 1200\x7f\x08\t\r"))
        typing.reads.push_back({f::ReadKind::Char, ch});
    // Code points past ASCII, then escape, NUL and a C1 control. The cast is needed because braces
    // refuse the narrowing from char32_t to std::int32_t.
    for (char32_t ch : {U'\u00e9', U'\u2591', U'\x1b', U'\0', U'\x9b'})
        typing.reads.push_back({f::ReadKind::Char, static_cast<std::int32_t>(ch)});
    c.add("typing", f::encodeDecoderInput(typing));

    f::DecoderInput keys{desktop, {}};
    const int count = static_cast<int>(f::tableKeys().size());
    // Steps by three: i = 0 sends table key 0 plain and key 1 after an escape, i = 3 sends 3 and
    // 4. Keys 2, 5 and so on are left out.
    for (int i = 0; i < count; i += 3) {
        keys.reads.push_back({f::ReadKind::KeyCode, f::kFirstKeyCode + i});
        keys.reads.push_back({f::ReadKind::EscKeyCode, f::kFirstKeyCode + i + 1});
        keys.reads.push_back({f::ReadKind::EscChar, 'x'});
    }
    keys.reads.push_back({f::ReadKind::KeyCode, -1});
    c.add("keys", f::encodeDecoderInput(keys));

    f::DecoderInput mouse{{1, 0, 24, 80}, {}};
    for (const auto& [row, col] :
         {std::pair{0, 0}, std::pair{12, 40}, std::pair{24, 79}, std::pair{-3, 90}}) {
        mouse.reads.push_back({f::ReadKind::Mouse, f::mouseValue(row, col, true, false, false)});
        mouse.reads.push_back({f::ReadKind::Mouse, f::mouseValue(row, col, false, true, false)});
        mouse.reads.push_back(
            {f::ReadKind::Mouse, f::mouseValue(row, col, false, false, true, true, true)});
    }
    c.add("mouse", f::encodeDecoderInput(mouse));
}

void numericSeeds(const std::string& root) {
    namespace f = text::fuzz;
    Corpus c(root, "numeric_text_fuzz");
    const std::vector<std::string> texts = {
        "",    "0",     " 1200",   "-7",     "2.5",
        "3.5", "12abc", "32000.4", "-0.4",   "1e3",
        "1e",  "+.5",   ".",       "  \t42", "99999999999999999999",
        "1e39"};
    int n = 0;
    for (const std::string& text : texts) {
        // The three selectors follow from n % 8, so the 16 texts cover eight combinations twice: n
        // = 5, the text 3.5, gets key 1, shift state 5 and limits 2, and n = 13 gets the same.
        const auto key = static_cast<unsigned>(n % 4);
        const auto shiftState = static_cast<unsigned>(n % 8);
        const auto limits = static_cast<unsigned>((n / 2) % 4);
        c.add("text-" + std::to_string(n++), f::encodeStepCase(key, shiftState, limits, text));
    }
}

void pictureSeeds(const std::string& root) {
    namespace f = weapons::fuzz;
    Corpus c(root, "rack_picture_fuzz");
    for (std::size_t zoom = 0; zoom < f::kZoomTexts.size(); zoom += 3) {
        const ovl::ShipData craft =
            gen::sampleCraft(ovl::kGameVersions[3], static_cast<int>(zoom), 5);
        // The input is one string: the zoom and racks at its head, then the encoded steps in
        // order. The line step goes from (-100, 500) to (700, -20), both outside the 640 by 480
        // window, with its middle (300, 240) inside.
        std::string in = f::encodeRacks(static_cast<std::uint8_t>(zoom), craft.racks);
        in += f::encodeStep({f::StepOp::WorldWindow, {0, 0, 640, 480}, 0, {}});
        in += f::encodeStep({f::StepOp::Circle, {320, 240, 40, 0}, 4, {}});
        in += f::encodeStep({f::StepOp::FloodFill, {320, 240, 14, 4}, 0, {}});
        in += f::encodeStep({f::StepOp::Colour, {}, 11, {}});
        in += f::encodeStep({f::StepOp::Commands, {}, 0, "BR6 R6 D6 L6 U6 E3 F3 G3 H3 BU5 R"});
        in += f::encodeStep({f::StepOp::Line, {-100, 500, 700, -20}, 2, {}});
        in += f::encodeStep({f::StepOp::FloodFill, {5, 5, 1, 2}, 0, {}});
        c.add("zoom-" + std::string(f::kZoomTexts[zoom]), in);
    }
    // Long command strings carry the current point far off the surface.
    std::string far = f::encodeRacks(8, {});
    std::string words;
    // Each string holds 500 words of either kind, and their numbers add up to 999,999,000. The two
    // steps together reach 1,999,998,000, a little under the signed 32-bit maximum of
    // 2,147,483,647.
    for (int i = 0; i < 1000; ++i) words += i % 2 ? "BR999999 " : "E999999 ";
    for (int i = 0; i < 2; ++i) far += f::encodeStep({f::StepOp::Commands, {}, 0, words});
    c.add("far-away", far);
}

void journalSeeds(const std::string& root) {
    Corpus c(root, "journal_fuzz");
    const Bytes old = overlay(ovl::kGameVersions[3], 5);
    Bytes now = old;
    // Changes one byte in 23 places, 224 bytes apart: the first at 181123, the last at 186051, so
    // the overlay must be longer than that. XOR with a non-zero value alters a byte whatever it
    // was, so the two versions differ at every place.
    for (std::size_t at = 181077; at < 181077 + 224 * 23; at += 224) now[at + 46] ^= 0x5A;
    c.add("save", platform::encodeJournal(platform::journalOf(old, now)));
    Bytes small(64, 1);
    Bytes changed = small;
    changed[3] = 9;
    changed[60] = 9;
    c.add("two-runs", platform::encodeJournal(platform::journalOf(small, changed)));
    Bytes halves = small;
    halves.insert(halves.end(), changed.begin(), changed.end());
    c.add("halves", halves);
    c.add("empty", Bytes{});
}

}  // namespace

// Whole dumps, the patches between generated files, and hand-written ones
// in both forms.
void patchSeeds(const std::string& root) {
    Corpus c(root, "patch_fuzz");
    const ovl::OverlayContents target = cli::fuzz::patchTarget();
    const cli::Document doc = cli::overlayDocument(target);
    c.add("dump.toml", cli::toToml(doc));
    c.add("dump.json", cli::toJson(doc));
    ovl::OverlayContents other = target;
    other.ships[3].hull = -5;
    other.racks[20][11] = {1, -2, 3, 400};
    other.settings.unlimitedLaserPower = true;
    const cli::Document changed = cli::overlayDocument(other);
    const cli::Difference d = cli::compareDocuments(doc, changed);
    c.add("diff.toml", cli::toToml(d.patch));
    c.add("diff.json", cli::toJson(d.patch));
    // The double backslash leaves the NUL escape to the TOML parser; a single one would be read by
    // the C++ compiler. The seed also mixes quoted keys, a dotted key and inline tables.
    c.add("keyed.toml",
          "[craft.\"X-Wing\"]\nlong_name = \"Red\\u0000Five\"\nenergy_weapons.0 = { type = 22 }\n"
          "[craft.\"X-Wing\".racks]\n3 = { x = 10, projectiles = 2 }\n");
    c.add("release.toml", "release = \"1.2\"\n[settings]\nmission_timer_disabled = true\n");
}

// An IPS and a BPS patch of a few changes, one of them long.
void bytePatchSeeds(const std::string& root) {
    Corpus c(root, "byte_patch_fuzz");
    const Bytes source = cli::fuzz::bytePatchSource();
    Bytes target = source;
    target[0] ^= 1;
    // The source has to be at least 1300 bytes long, since the index is not checked. The length
    // stays the same.
    for (std::size_t i = 1000; i < 1300; ++i) target[i] = 0x90;
    target.back() = 7;
    c.add("changes.ips", cli::makeIps(source, target));
    c.add("changes.bps", cli::makeBps(source, target));
}

// Exit code 2 means wrong arguments, 1 a failed write or directory. The first failure stops the
// run, so the targets after it keep their earlier files.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkaro-fuzz-seeds <dir>\n");
        return 2;
    }
    const std::string root = argv[1];
    if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) Corpus::fail("cannot create " + root);
    overlaySeeds(root);
    importSeeds(root);
    pilotSeeds(root);
    decoderSeeds(root);
    numericSeeds(root);
    pictureSeeds(root);
    patchSeeds(root);
    bytePatchSeeds(root);
    journalSeeds(root);
    return 0;
}

// Patch text (TOML, or JSON when it starts with '{') on a fixed file. A patch
// is refused with a message, or it gives a document that stands for contents
// exactly: turned into contents and back it is the same. The difference of
// the two documents, written as TOML and read back, is the same patch again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/diff.hpp"
#include "cli/fuzz/patch_fuzz_input.hpp"
#include "cli/json_text.hpp"
#include "cli/patch.hpp"
#include "cli/toml_text.hpp"

namespace {

using namespace velkaro;

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ovl::OverlayContents target = cli::fuzz::patchTarget();
    static const cli::Document original = cli::overlayDocument(target);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cli::ParsedPatch patch =
        size > 0 && data[0] == '{' ? cli::parseJsonPatch(text) : cli::parseTomlPatch(text);
    if (!patch.error.empty()) return 0;
    cli::Document merged = original;
    if (const auto failure = cli::mergePatch(patch.root, merged)) {
        require(!failure->message.empty());
        return 0;
    }
    require(cli::overlayDocument(cli::overlayFromDocument(merged, *target.version)) == merged);

    const cli::Difference d = cli::compareDocuments(original, merged);
    const cli::ParsedPatch again = cli::parseTomlPatch(cli::toToml(d.patch));
    require(again.error.empty());
    cli::Document remerged = original;
    require(!cli::mergePatch(again.root, remerged));
    require(remerged == merged);
    return 0;
}

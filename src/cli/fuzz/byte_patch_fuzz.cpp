// An IPS or BPS patch of any bytes on a fixed file. It is refused with a
// message, or it gives a file; a file of the same size is given again by the
// IPS and the BPS patch made between the two.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "cli/byte_patch.hpp"
#include "cli/fuzz/byte_patch_fuzz_input.hpp"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkaro::cli;
    static const std::vector<std::uint8_t> source = fuzz::bytePatchSource();
    const BytePatchResult result = applyBytePatch(source, {data, size});
    if (!result.error.empty()) {
        require(result.target.empty());
        return 0;
    }
    if (result.target.size() != source.size()) return 0;
    for (const auto& patch : {makeIps(source, result.target), makeBps(source, result.target)}) {
        const BytePatchResult again = applyBytePatch(source, patch);
        require(again.error.empty() && again.target == result.target);
    }
    return 0;
}

// Random sessions of the whole application over generated files of every
// release: after every step that writes, each file keeps its size, keeps
// every byte the program does not own, and holds exactly what the model
// computes from the records. VELKARO_PROPERTY_SEED and VELKARO_PROPERTY_STEPS
// replay one seed or make the run longer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "overlay_gen.hpp"
#include "property/app_session.hpp"
#include "property/file_model.hpp"

namespace velkaro::property {
namespace {

int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

TEST(FileModel, ItsFieldsAreExactlyTheOwnedBytesOfARecord) {
    const auto mask = fieldMask();
    std::array<bool, expected::kRecordSize> owned{};
    for (const expected::Range& r : expected::kOwnedInRecord)
        for (std::uint64_t k = r.begin; k < r.end; ++k) owned[k] = true;
    EXPECT_EQ(mask, owned);
}

TEST(FileModel, AgreesWithTheGeneratorOnEveryRelease) {
    // The generator writes its records with the production encoder; the model
    // must write the same bytes from the same records.
    for (std::size_t i = 0; i < ovl::kGameVersions.size(); ++i) {
        gen::OverlaySpec spec =
            gen::defaultOverlaySpec(ovl::kGameVersions[i], 40 + static_cast<std::uint32_t>(i));
        spec.settings = {i % 2 == 0, i % 3 == 0, i != 1};
        const Bytes file = gen::makeOverlay(spec);
        const expected::Release* r = wholeOverlay(file);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r, &expected::kReleases[i]);
        EXPECT_EQ(afterSave(file, *r, spec.ships, spec.racks, spec.settings), file) << r->code;
        // Importing a file into itself changes nothing.
        EXPECT_EQ(afterImport(file, *r, file, *r), file) << r->code;
    }
}

TEST(FileInvariants, RandomSessionsKeepEveryFileExactlyAsTheModelSays) {
    const int steps = envNumber("VELKARO_PROPERTY_STEPS", 1500);
    std::vector<std::uint32_t> seeds = {1, 2, 3, 4};
    if (const int seed = envNumber("VELKARO_PROPERTY_SEED", 0); seed > 0)
        seeds = {static_cast<std::uint32_t>(seed)};
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (replay: VELKARO_PROPERTY_SEED=" + std::to_string(seed) + ")");
        AppSession session(seed);
        session.run(steps);
        if (HasFailure()) return;
        EXPECT_EQ(session.stepsRun(), steps);
        EXPECT_GT(session.filesChecked(), steps / 20);
    }
}

}  // namespace
}  // namespace velkaro::property

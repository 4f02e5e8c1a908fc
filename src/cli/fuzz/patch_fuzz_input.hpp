#pragma once
// The document a patch fuzz input is applied to, shared with the seed writer:
// a generated 1.2 overlay file's contents.

#include "cli/document.hpp"
#include "overlay_gen.hpp"

namespace velkaro::cli::fuzz {

inline ovl::OverlayContents patchTarget() {
    const ovl::GameVersion& v = ovl::kGameVersions[3];
    const gen::OverlaySpec spec = gen::defaultOverlaySpec(v, 1);
    ovl::OverlayContents c;
    c.version = &ovl::kGameVersions[3];
    c.ships = spec.ships;
    c.racks = spec.racks;
    c.settings = spec.settings;
    return c;
}

}  // namespace velkaro::cli::fuzz

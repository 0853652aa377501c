#pragma once
// Burning an interface into the editor: the editor's executable carries a
// configuration area, found by its signature. The settings of the
// configuration sections go into it, the compiled interface is appended at
// the executable's base size, and the executable is replaced whole through
// a work file.
#include "compiler/context.h"
#include "output/compiled_image.h"
#include "vocabulary/settings_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace install {

// The offset of the first configuration area in the bytes: the mark and
// the signature, with the whole area inside the bytes; none otherwise.
std::optional<std::size_t> find_configuration_area(std::span<const std::uint8_t> bytes);

// Installs into the editor's executable as the options name it (completed
// here, or found among the editions' names). area is the compiler's image with
// its header filled in; interface_length is 0 when there is no interface
// to install. Runs while errors are downgraded: every failure is reported
// and ends the attempt with false, leaving the executable as it was and no
// work file behind. A version mismatch ends the run.
bool burn_in(compiler::Context& cx, const output::CompiledImage& image, vocabulary::ConfigurationArea& area,
             std::uint32_t interface_length);

}  // namespace install

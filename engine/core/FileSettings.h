#pragma once
// The settings of one file (FileSettings, part of the public interface), which the run reads as
// each file starts (a profile changed between files of a run applies from the next file on), and
// the codes the engine's stages take from them.

#include "core/CodeStages.h"
#include "velmara/convert.h"

namespace velmara {

CodeOptions CodeOptionsOf(const FileSettings& file);
Unmappable UnmappableOf(UnmappableForm form);

}  // namespace velmara

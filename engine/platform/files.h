#pragma once
// Small file helpers of the platform layer: whole-file reads, atomic writes, folder listings.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine::platform {

// The whole content of a regular file.
core::Result<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path);

// Writes `bytes` to a temporary file next to `path`, flushes it to disk and renames it over
// `path`: readers see either the old content or the new one, never a part.
core::Status writeFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
core::Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Creates the folder (and its parents) when missing; fails when it cannot be created or is
// not a folder.
core::Status ensureFolder(const std::filesystem::path& folder);
// ensureFolder, then proves that a file can be made in it (permissions alone do not tell:
// read-only mounts, full disks).
core::Status ensureWritableFolder(const std::filesystem::path& folder);

// The regular files directly in `folder` whose names end with `extension` (".jpg", compared
// exactly), sorted by file name so that every run sees the same order. A missing folder has
// no files.
core::Result<std::vector<std::filesystem::path>> listFiles(const std::filesystem::path& folder, std::string_view extension);

}  // namespace engine::platform

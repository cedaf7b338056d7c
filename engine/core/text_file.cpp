/*
 * Reads a whole file in 64 KiB pieces and reports failures as a Result, refusing content past the
 * limit.
 */
#include "engine/core/text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::core {

Result<std::string> readTextFile(const std::filesystem::path& file, size_t maxBytes) {
  // With an error code these queries do not throw; a failed exists() reads as a missing file.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Result<std::string>::failure("no such file");
  if (std::filesystem::is_directory(file, ec)) return Result<std::string>::failure("a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::string>::failure(std::string("cannot be opened: ") + std::strerror(errno));
  // Read in pieces rather than trusting a size: devices and pipes report none.
  std::string text;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    size_t got = static_cast<size_t>(in.gcount());
    // Checked before appending, so text never exceeds maxBytes; exactly maxBytes is accepted.
    if (text.size() + got > maxBytes) {
      return Result<std::string>::failure("larger than the limit of " + std::to_string(maxBytes) + " bytes");
    }
    text.append(buffer, got);
  }
  // The last short read sets eof and fail, so only bad means an error.
  if (in.bad()) return Result<std::string>::failure("cannot be read");
  return text;
}

}  // namespace engine::core

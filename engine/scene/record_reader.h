#pragma once
// Reads a JSON file into a record of a registered type (registerStruct<T>): settings, vehicle
// setups, input maps, fonts, materials. The same value reader as scene files, with the same
// messages: a member of the wrong type or one the type does not have is logged with file and
// field ("Vehicles/Common.json: engine.maxRpm: expected a number") and the field keeps its
// default; only a missing or unreadable file, invalid JSON, a top level that is not an object or
// a file past kMaxFileBytes fails the read.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/core/type_info.h"

namespace engine::scene {

class RecordReader {
 public:
  // The content's record files are a few kilobytes at most.
  static constexpr size_t kMaxFileBytes = 1u << 20;

  // Fills `record`, an instance of `type`, from the text; gives how many problems were logged.
  static core::Result<int> read(std::string_view text, const std::string& label, const core::TypeInfo& type,
                                void* record);
  static core::Result<int> readFile(const std::filesystem::path& file, const std::string& label,
                                    const core::TypeInfo& type, void* record);

  template <class T>
  static core::Result<T> parse(std::string_view text, const std::string& label, T record = T{}) {
    core::Result<int> read = RecordReader::read(text, label, *core::typeOf<T>(), &record);
    if (!read) return core::Result<T>::failure(read.error());
    return record;
  }
  template <class T>
  static core::Result<T> load(const std::filesystem::path& file, const std::string& label, T record = T{}) {
    core::Result<int> read = readFile(file, label, *core::typeOf<T>(), &record);
    if (!read) return core::Result<T>::failure(read.error());
    return record;
  }
};

}  // namespace engine::scene

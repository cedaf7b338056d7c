#include "engine/scene/record_reader.h"

#include "engine/core/text_file.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/value_reader.h"

namespace engine::scene {
namespace {

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string jsonMessage(const std::exception& e) {
  std::string_view what = e.what();
  size_t tag = what.find("] ");
  return std::string(tag == std::string_view::npos ? what : what.substr(tag + 2));
}

}  // namespace

core::Result<int> RecordReader::read(std::string_view text, const std::string& label, const core::TypeInfo& type,
                                     void* record) {
  if (text.size() > kMaxFileBytes) {
    return core::Result<int>::failure(label + ": larger than the limit of " + std::to_string(kMaxFileBytes) + " bytes");
  }
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return core::Result<int>::failure(label + ": invalid JSON: " + jsonMessage(e));
  }
  if (!doc.is_object()) return core::Result<int>::failure(label + ": expected an object at the top");
  ValueReader reader(label);
  std::vector<FieldValue> values;
  reader.readFields(type.fields, doc, values, Where{}, -1);
  writeRecord(values, record);
  return reader.problems();
}

core::Result<int> RecordReader::readFile(const std::filesystem::path& file, const std::string& label,
                                         const core::TypeInfo& type, void* record) {
  core::Result<std::string> text = core::readTextFile(file, kMaxFileBytes);
  if (!text) return core::Result<int>::failure(label + ": " + text.error());
  return read(text.value(), label, type, record);
}

}  // namespace engine::scene

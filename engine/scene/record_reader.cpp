/*
 * Reads JSON text into a registered record in two steps: the members are first gathered as checked
 * values, then written together. A failed parse or a top level that is not an object returns
 * before the write, leaving the record untouched.
 */
#include "engine/scene/record_reader.h"

#include "engine/core/text_file.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/value_reader.h"

namespace engine::scene {

core::Result<int> RecordReader::read(std::string_view text, const std::string& label, const core::TypeInfo& type,
                                     void* record) {
  core::Result<Json> parsed = parseJson(text, label, kMaxFileBytes);
  if (!parsed) return core::Result<int>::failure(parsed.error());
  const Json& doc = parsed.value();
  if (!doc.is_object()) return core::Result<int>::failure(label + ": expected an object at the top");
  ValueReader reader(label);
  std::vector<FieldValue> values;
  reader.readFields(type.fields, doc, values, Where{}, -1);
  writeRecord(values, record);
  // Problems with single fields do not fail the read; their number is the successful result, zero
  // when every member fitted.
  return reader.problems();
}

core::Result<int> RecordReader::readFile(const std::filesystem::path& file, const std::string& label,
                                         const core::TypeInfo& type, void* record) {
  core::Result<std::string> text = core::readTextFile(file, kMaxFileBytes);
  if (!text) return core::Result<int>::failure(label + ": " + text.error());
  return read(text.value(), label, type, record);
}

}  // namespace engine::scene

/*
 * Runs one preference command and turns its outcome into an exit status. runPrefsCommand() checks
 * the words and the number before it opens the store, so a mistyped command does not touch the
 * data folder. That check also lets execute() index args freely. Changes take effect on disk
 * through save(), while list and get only read.
 */
#include "app/prefs_command.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

#include "engine/platform/sqlite_preference_store.h"

namespace parking::app {
namespace {

using engine::platform::SqlitePreferenceStore;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr const char* kUsage = "usage: parking prefs [--data-dir DIR] list | get KEY | set KEY VALUE | delete KEY";

std::optional<int32_t> parseInt32(const std::string& text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end has to be reached as
  // well: "12x" is refused, and so is "+5". 2147483648 fails through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// How many words the sub-command takes, itself included; nullopt for an unknown one.
std::optional<size_t> wordsOf(const std::string& command) {
  static const std::map<std::string, size_t> words = {{"list", 1}, {"get", 2}, {"set", 3}, {"delete", 2}};
  auto it = words.find(command);
  if (it == words.end()) return std::nullopt;
  return it->second;
}

int usageError(const std::vector<std::string>& args, std::ostream& err) {
  if (!args.empty() && !wordsOf(args[0])) err << "parking prefs: unknown command \"" << args[0] << "\"\n";
  err << kUsage << '\n';
  return kUsageError;
}

int missingKey(const std::string& key, std::ostream& err) {
  err << "parking prefs: no value is stored under \"" << key << "\"\n";
  return kUsageError;
}

int save(SqlitePreferenceStore& store, std::ostream& err) {
  auto status = store.commitChanges();
  if (status) return kDone;
  err << "parking prefs: cannot save " << store.path().string() << ": " << status.error() << '\n';
  return kFailed;
}

int execute(SqlitePreferenceStore& store, const std::vector<std::string>& args, int32_t value, std::ostream& out,
            std::ostream& err) {
  const std::string& command = args[0];
  if (command == "list") {
    for (const auto& [key, v] : store.all()) out << key << ' ' << v << '\n';
    return kDone;
  }
  const std::string& key = args[1];
  if (command == "set") {
    store.setInt(key, value);
    return save(store, err);
  }
  // Only set may name a new key, so it is handled before this test.
  if (!store.hasKey(key)) return missingKey(key, err);
  if (command == "get") {
    out << store.getInt(key) << '\n';
    return kDone;
  }
  // Only delete is left here, as runPrefsCommand() lets no other word through.
  store.deleteKey(key);
  return save(store, err);
}

}  // namespace

int runPrefsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  // An unknown command yields nullopt, which equals no size, so it fails here just like "set KEY"
  // with two words instead of three.
  if (args.empty() || wordsOf(args[0]) != args.size()) return usageError(args, err);
  // The 0 stands in for commands without a number. An empty value therefore means a failed set,
  // where args[2] exists.
  std::optional<int32_t> value = 0;
  if (args[0] == "set") value = parseInt32(args[2]);
  if (!value) {
    err << "parking prefs: \"" << args[2] << "\" is not a whole number from -2147483648 to 2147483647\n";
    return kUsageError;
  }
  auto store = SqlitePreferenceStore::open(dataDir);
  if (!store) {
    err << "parking prefs: " << store.error() << '\n';
    return kFailed;
  }
  return execute(*store.value(), args, *value, out, err);
}

}  // namespace parking::app

#pragma once
// The key-value preferences store: integers, floats and texts by key,
// persisted as JSON in the file "preferences.json" of the data folder.
// Values are written to disk (atomically) by `Save()`, synchronously, and
// when the store is destroyed; nothing is written while nothing changed.
// A missing file gives an empty store (a first start); an unreadable,
// damaged or far too large (over 16 MiB) one an empty store with a warning,
// the file itself kept as "<file>.unreadable" so no save overwrites it; a member that is no int,
// float or text is dropped with a warning. A key holds one kind at a time:
// reading it as another kind gives the default. The JSON number form keeps
// the kind (5 is an int, 5.0 a float); a non-finite float does not survive
// a restart. Main thread only.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // False (and an error line) when the file cannot be written; the values
    // stay unsaved, so the next Save or the destructor tries again.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine

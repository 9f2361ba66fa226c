#pragma once
// Lists and arrays as JSON, by wrapping them in a record of one field whose
// name is the key: {"Items": [...]}, {"array": [...]}, {"list": [...]}.
// Elements go through their own to_json / from_json (the game's JSON
// records). Reading: a missing key leaves the list empty, other keys are
// ignored; text that is not JSON, or a member of the wrong type, throws
// nlohmann::json's exception.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

template <class T>
struct Wrapper {
    std::vector<T> Items;
};

template <class T>
struct WrapperArray {
    std::vector<T> array;
};

template <class T>
struct WrappeList {
    std::vector<T> list;
};

template <class T>
void to_json(nlohmann::json& j, const Wrapper<T>& w) { j = nlohmann::json{{"Items", w.Items}}; }
template <class T>
void from_json(const nlohmann::json& j, Wrapper<T>& w) {
    if (auto it = j.find("Items"); it != j.end()) it->get_to(w.Items);
}
template <class T>
void to_json(nlohmann::json& j, const WrapperArray<T>& w) { j = nlohmann::json{{"array", w.array}}; }
template <class T>
void from_json(const nlohmann::json& j, WrapperArray<T>& w) {
    if (auto it = j.find("array"); it != j.end()) it->get_to(w.array);
}
template <class T>
void to_json(nlohmann::json& j, const WrappeList<T>& w) { j = nlohmann::json{{"list", w.list}}; }
template <class T>
void from_json(const nlohmann::json& j, WrappeList<T>& w) {
    if (auto it = j.find("list"); it != j.end()) it->get_to(w.list);
}

class JsonHelper {
public:
    JsonHelper() = delete;

    // The "Items" of a Wrapper record.
    template <class T>
    static std::vector<T> FromJson(const std::string& json) {
        return nlohmann::json::parse(json).get<Wrapper<T>>().Items;
    }

    // A Wrapper record holding the list; laid out for reading (indented by 4)
    // when prettyPrint is true, else on one line.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper;
        wrapper.Items = array;
        return nlohmann::json(wrapper).dump(prettyPrint ? 4 : -1);
    }

    // The text of a bare JSON array, read as the "array" of a WrapperArray.
    template <class T>
    static std::vector<T> getJsonArray(const std::string& json) {
        return nlohmann::json::parse("{ \"array\": " + json + "}").get<WrapperArray<T>>().array;
    }

    // The text of a bare JSON array, read as the "list" of a WrappeList.
    template <class T>
    static std::vector<T> getJsonList(const std::string& json) {
        return nlohmann::json::parse("{ \"list\": " + json + "}").get<WrappeList<T>>().list;
    }
};

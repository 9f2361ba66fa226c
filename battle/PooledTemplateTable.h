#pragma once
// A table of pooled object templates: each row a pool key, how many the
// pool makes up front, and the recipe of one instance. The recipes live at
// "<folder><key name>"; the table gives the keys, registers the recipes and
// lists the pools for the play scene's pool manager.
#include <functional>
#include <string>
#include <vector>

#include "engine/Templates.h"
#include "framework/pool/NamePrefabPool.h"
#include "framework/pool/PoolingManager.h"

struct PooledTemplateRow {
    NamePrefabPool key;
    int count;
    std::function<engine::GameObject*(engine::World&)> build;
};

namespace PooledTemplateTable {

inline std::string PathOf(const std::string& folder, NamePrefabPool key) { return folder + std::string(EnumName(key)); }

inline std::vector<NamePrefabPool> KeysOf(const std::vector<PooledTemplateRow>& rows) {
    std::vector<NamePrefabPool> out;
    for (const PooledTemplateRow& r : rows) out.push_back(r.key);
    return out;
}

inline void RegisterAll(engine::Templates& templates, const std::string& folder,
                        const std::vector<PooledTemplateRow>& rows) {
    for (const PooledTemplateRow& r : rows) templates.Register(PathOf(folder, r.key), r.build);
}

// One pool a row, named "<key name> <what>".
inline std::vector<PoolingInfo> PoolsOf(const std::string& folder, const std::string& what,
                                        const std::vector<PooledTemplateRow>& rows) {
    std::vector<PoolingInfo> out;
    for (const PooledTemplateRow& r : rows)
        out.push_back({std::string(EnumName(r.key)) + " " + what, r.key, PathOf(folder, r.key), r.count});
    return out;
}

}  // namespace PooledTemplateTable

#include "framework/save/SaveGameManager.h"

#include <exception>
#include <utility>

#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/util/Utility.h"

namespace {

using engine::Files;
using SaveFileFormat::ContainerState;

std::string BackupName(const std::string& fileName) { return "_" + fileName; }
// The complete new file waits here until the rotation.
std::string NewPathOf(const std::string& path) { return path + ".new"; }

void Unregister(std::map<std::string, ISaveData*>& group, const std::string& name, const ISaveData* data) {
    auto it = group.find(name);
    if (it != group.end() && it->second == data) group.erase(it);
}

// Moves an unreadable file out of the way of the next save, to
// "<path>.unreadable", or "<path>.unreadable.<n>" when earlier ones are kept.
// Returns the side path, empty when the move failed (logged).
std::string SetAside(const std::string& path) {
    std::string side = path + ".unreadable";
    for (int n = 1; Files::Exists(side); ++n) side = path + ".unreadable." + std::to_string(n);
    if (engine::FileResult moved = Files::Move(path, side); !moved) {
        engine::Log::Error(moved.error);
        return {};
    }
    return side;
}

// One file of a group as read: its state and records.
struct ReadResult {
    bool exists = false;
    SaveFileFormat::DecodedContainer container;
};

ReadResult ReadFile(const std::string& path, const std::string& key) {
    ReadResult result;
    if (!Files::Exists(path)) return result;
    result.exists = true;
    std::string error;
    std::optional<std::string> bytes = Files::ReadAll(path, &error);
    if (!bytes) {
        engine::Log::Error(error);
        result.container.state = ContainerState::Unreadable;
        result.container.error = error;
        return result;
    }
    result.container = SaveFileFormat::DecodeFile(std::move(*bytes), key);
    return result;
}

}  // namespace

std::string SaveGameManager::PathOf(const std::string& fileName) { return AFramework::Utility::GetSavePath() + fileName; }

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) { mMandatory[name] = data; }
void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) { mOptional[name] = data; }
void SaveGameManager::UnregisterMandatoryData(const std::string& name, const ISaveData* data) {
    Unregister(mMandatory, name, data);
}
void SaveGameManager::UnregisterOptionalData(const std::string& name, const ISaveData* data) {
    Unregister(mOptional, name, data);
}

void SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
    if (mandatory) SaveGroup(mMandatory, MANDATORY_SAVE_NAME, hasBackup);
    if (optional) SaveGroup(mOptional, OPTIONAL_SAVE_NAME, hasBackup);
}

bool SaveGameManager::SaveGroup(std::map<std::string, ISaveData*>& group, const char* fileName, bool hasBackup) {
    bool changed = false;
    for (const auto& [name, owner] : group) changed = changed || owner->DataChanged();
    if (!changed) return true;

    std::string content;
    try {
        SaveFileFormat::Records records;
        records.reserve(group.size());
        for (const auto& [name, owner] : group) records.emplace_back(name, owner->GetData().dump());
        content = SaveFileFormat::EncodeContainer(records);
    } catch (const std::exception&) {
        // A record that cannot be written as JSON drops this write; the flags
        // stay set, so the next change tries again.
        return false;
    }
    if (!SaveToFile(fileName, std::move(content), hasBackup)) return false;
    // Only now is every record's latest state on disk.
    for (const auto& [name, owner] : group) owner->SetDataChanged(false);
    return true;
}

void SaveGameManager::Load(bool mandatory, bool optional, bool notification) {
    auto setAll = [this](std::map<std::string, ISaveData*>& group, const char* fileName, bool logParseFailure) {
        const std::map<std::string, std::string> content = LoadGroup(fileName, logParseFailure);
        // A snapshot: an owner may register or replace owners inside SetData.
        const std::map<std::string, ISaveData*> owners = group;
        for (const auto& [name, owner] : owners) {
            auto it = content.find(name);
            owner->SetData(it != content.end() ? it->second : std::string());
        }
    };
    if (mandatory) setAll(mMandatory, MANDATORY_SAVE_NAME, false);
    if (optional) setAll(mOptional, OPTIONAL_SAVE_NAME, true);
    if (!notification) return;
    if (mandatory)
        for (const auto& [name, owner] : std::map<std::string, ISaveData*>(mMandatory)) owner->OnAllDataLoaded();
    if (optional)
        for (const auto& [name, owner] : std::map<std::string, ISaveData*>(mOptional)) owner->OnAllDataLoaded();
}

std::map<std::string, std::string> SaveGameManager::LoadGroup(const char* fileName, bool logParseFailure) {
    const std::string key = AFramework::Utility::GetUDID();
    const std::string path = PathOf(fileName);
    const std::string backupPath = PathOf(BackupName(fileName));

    std::map<std::string, std::string> content;
    auto take = [&content](const SaveFileFormat::DecodedContainer& container) {
        // A repeated name keeps its last value.
        for (const auto& [name, text] : container.records) content[name] = text;
    };

    ReadResult main = ReadFile(path, key);
    if (main.container.state == ContainerState::Ok) {
        take(main.container);
        return content;
    }
    ReadResult backup = ReadFile(backupPath, key);
    if (backup.container.state == ContainerState::Ok) {
        take(backup.container);
        if (main.exists && main.container.state != ContainerState::Unreadable)
            engine::Log::Warning(std::string("Save file ") + fileName + " is damaged; progress read from its backup");
        // The damaged file must not be rotated over the good backup by the
        // next save.
        if (main.exists) SetAside(path);
        return content;
    }

    // Neither holds a container: keep whatever is there out of the next
    // save's way. Damage is worth a warning; a file that does not even start
    // as ours under this id is most likely another device's save, which the
    // game takes as fresh progress without a line.
    bool damaged = false;
    for (ReadResult* file : {&main, &backup}) {
        if (!file->exists) continue;
        damaged = damaged || file->container.state == ContainerState::Damaged ||
                  file->container.state == ContainerState::Empty;
    }
    std::string kept;
    if (main.exists) kept = SetAside(path);
    if (backup.exists) {
        const std::string side = SetAside(backupPath);
        if (kept.empty()) kept = side;
    }
    if (damaged) {
        const std::string keptName = kept.substr(kept.find_last_of('/') + 1);
        engine::Log::Warning(std::string("Save file ") + fileName + " could not be read" +
                             (kept.empty() ? std::string() : "; kept as " + keptName) +
                             "; starting from fresh progress");
    }
    if (logParseFailure) {
        for (ReadResult* file : {&main, &backup})
            if (file->exists && !file->container.error.empty()) engine::Log::Error(file->container.error);
    }
    return content;
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::string data, bool hasBackup) {
    const std::string path = PathOf(fileName);
    const std::string newPath = NewPathOf(path);
    SimpleEncrypt(data);

    // 1. The whole new file, flushed to disk, under a temporary name: a
    //    failure here leaves the current file and its backup untouched.
    if (engine::FileResult written = Files::WriteAtomic(newPath, data); !written) {
        engine::Log::Error(written.error);
        return false;
    }
    // 2. The current file becomes the backup. Failing here leaves both as
    //    they were.
    if (hasBackup && Files::Exists(path)) {
        if (engine::FileResult rotated = Files::Move(path, PathOf(BackupName(fileName))); !rotated) {
            engine::Log::Error(rotated.error);
            return false;
        }
    }
    // 3. The new file takes the name. Failing here leaves the previous save
    //    as the backup, which the next load reads.
    if (engine::FileResult placed = Files::Move(newPath, path); !placed) {
        engine::Log::Error(placed.error);
        return false;
    }
    return true;
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::string& data, bool /*hasBackup*/) {
    std::string path = PathOf(fileName);
    if (!Files::Exists(path)) {
        path = PathOf(BackupName(fileName));
        if (!Files::Exists(path)) return false;
    }
    std::string error;
    std::optional<std::string> bytes = Files::ReadAll(path, &error);
    if (!bytes) {
        engine::Log::Error(error);
        return false;
    }
    data = std::move(*bytes);
    SimpleEncrypt(data);
    return true;
}

void SaveGameManager::SimpleEncrypt(std::string& data) {
    SaveFileFormat::Scramble(data, AFramework::Utility::GetUDID());
}

std::string SaveGameManager::StringToEncryptBase64(const std::string& data) {
    std::string bytes = data;
    SimpleEncrypt(bytes);
    return SaveFileFormat::ToBase64(bytes);
}

std::string SaveGameManager::EncryptBase64ToString(const std::string& data) {
    std::optional<std::string> bytes = SaveFileFormat::FromBase64(data);
    if (!bytes) {
        engine::Log::Error("The input is not a valid Base-64 string.");
        return {};
    }
    SimpleEncrypt(*bytes);
    return *bytes;
}

bool SaveGameManager::DeleteSave(const std::string& fileName) {
    const std::string path = PathOf(fileName);
    for (const std::string& file : {path, PathOf(BackupName(fileName)), NewPathOf(path)}) {
        if (!Files::Exists(file)) continue;
        if (engine::FileResult deleted = Files::Delete(file); !deleted) {
            engine::Log::Error(deleted.error);
            return false;
        }
    }
    return true;
}

void SaveGameManager::DeleteAll() {
    DeleteSave(MANDATORY_SAVE_NAME);
    DeleteSave(OPTIONAL_SAVE_NAME);
    mMandatory.clear();
    mOptional.clear();
}

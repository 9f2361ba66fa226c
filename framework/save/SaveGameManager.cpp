#include "framework/save/SaveGameManager.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveFileWriter.h"
#include "framework/util/Utility.h"

struct SaveGameManager::Writer {
    SaveFileWriter thread;
};

namespace {

using engine::Files;
using SaveFileFormat::ContainerState;
namespace fs = std::filesystem;

std::string BackupName(const std::string& fileName) { return "_" + fileName; }
// The complete new file waits here until the rotation.
std::string NewPathOf(const std::string& path) { return path + ".new"; }
std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

void Unregister(std::map<std::string, ISaveData*>& group, const std::string& name, const ISaveData* data) {
    auto it = group.find(name);
    if (it != group.end() && it->second == data) group.erase(it);
}

// Moves an unreadable file out of the way of the next save. Returns the side
// path, empty when the move failed (logged).
std::string SetAside(const std::string& path) {
    std::string side;
    if (engine::FileResult moved = Files::MoveAside(path, &side); !moved) {
        engine::Log::Error(moved.error);
        return {};
    }
    return side;
}

// Keeps a copy of a file that is loaded although part of it could not be
// read: the next saves rotate it away. Returns the side path, empty on a
// failure (logged).
std::string CopyAside(const std::string& path, const std::string& bytes) {
    std::string side = path + ".unreadable";
    for (int n = 1; Files::Exists(side); ++n) side = path + ".unreadable." + std::to_string(n);
    if (engine::FileResult written = Files::WriteAtomic(side, bytes); !written) {
        engine::Log::Error(written.error);
        return {};
    }
    return side;
}

// One copy of a group's file as read and judged.
struct Copy {
    std::string path;
    bool exists = false;
    std::string bytes;  // as on disk
    SaveFileFormat::DecodedContainer container;
    RecordCheck check = RecordCheck::Unreadable;
    std::string problem;  // why it is not Readable
    fs::file_time_type time{};

    // Anything but a file that merely is not our container under this id
    // (most likely another device's save).
    bool Damaged() const {
        return exists && !(check == RecordCheck::Unreadable && container.state == ContainerState::Unreadable);
    }
    std::string name() const { return FileNameOf(path); }
};

Copy ReadCopy(const std::string& path, const std::string& key, const std::map<std::string, ISaveData*>& owners) {
    Copy copy;
    copy.path = path;
    if (!Files::Exists(path)) return copy;
    copy.exists = true;
    std::error_code ec;
    copy.time = fs::last_write_time(path, ec);
    std::string error;
    std::optional<std::string> bytes = Files::ReadAll(path, &error, SaveGameManager::kMaxFileBytes);
    if (!bytes) {
        engine::Log::Error(error);
        copy.container.state = ContainerState::Damaged;  // it is there, but cannot be used
        copy.container.error = error;
        copy.problem = error;
        return copy;
    }
    copy.bytes = std::move(*bytes);
    copy.container = SaveFileFormat::DecodeFile(copy.bytes, key);
    switch (copy.container.state) {
        case ContainerState::Ok: break;
        case ContainerState::Empty: copy.problem = "the file is empty"; return copy;
        case ContainerState::Damaged: copy.problem = copy.container.error; return copy;
        case ContainerState::Unreadable: copy.problem = "not a save of this device"; return copy;
    }
    // Each owner judges its record; the worst verdict holds.
    std::map<std::string, std::string> records;
    for (const auto& [name, text] : copy.container.records) records[name] = text;  // the last of a name wins
    copy.check = RecordCheck::Readable;
    for (const auto& [name, owner] : owners) {
        auto it = records.find(name);
        std::string problem;
        const RecordCheck check = owner->CheckData(it != records.end() ? it->second : std::string(), &problem);
        if (check == RecordCheck::Readable || check <= copy.check) continue;
        copy.check = check;
        copy.problem = "record " + name + ": " + (problem.empty() ? "cannot be read" : problem);
    }
    return copy;
}

}  // namespace

SaveGameManager::SaveGameManager() = default;
SaveGameManager::~SaveGameManager() = default;  // the writer finishes its queue

std::string SaveGameManager::PathOf(const std::string& fileName) { return AFramework::Utility::GetSavePath() + fileName; }

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) { mMandatory[name] = data; }
void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) { mOptional[name] = data; }
void SaveGameManager::UnregisterMandatoryData(const std::string& name, const ISaveData* data) {
    Unregister(mMandatory, name, data);
}
void SaveGameManager::UnregisterOptionalData(const std::string& name, const ISaveData* data) {
    Unregister(mOptional, name, data);
}

// ---- Background writes --------------------------------------------------------

void SaveGameManager::SetBackgroundWrites(bool on) {
    if (on == BackgroundWrites()) return;
    if (on) {
        writer_ = std::make_unique<Writer>();
        return;
    }
    Flush();
    writer_.reset();
}

bool SaveGameManager::BackgroundWrites() const { return writer_ != nullptr; }

void SaveGameManager::Flush() {
    if (!writer_) return;
    writer_->thread.WaitIdle();
    TakeWriteOutcomes();
}

void SaveGameManager::TakeWriteOutcomes() {
    if (!writer_) return;
    for (const SaveFileWriter::Failure& failure : writer_->thread.TakeFailures()) {
        engine::Log::Error(failure.error);
        // The change is not on disk: the next save of the group writes again.
        auto& group = failure.fileName == MANDATORY_SAVE_NAME ? mMandatory : mOptional;
        for (const auto& [name, owner] : group) owner->SetDataChanged(true);
    }
}

// ---- Saving -----------------------------------------------------------------------

void SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
    TakeWriteOutcomes();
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
    if (writer_) {
        // The complete text is handed over; a failure sets the flags again.
        const std::string path = PathOf(fileName);
        writer_->thread.Enqueue({fileName, path, PathOf(BackupName(fileName)), std::move(content),
                                 AFramework::Utility::GetUDID(), hasBackup});
        for (const auto& [name, owner] : group) owner->SetDataChanged(false);
        return true;
    }
    if (!SaveToFile(fileName, std::move(content), hasBackup)) return false;
    // Only now is every record's latest state on disk.
    for (const auto& [name, owner] : group) owner->SetDataChanged(false);
    return true;
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::string data, bool hasBackup) {
    Flush();  // after the writes already queued, never before them
    SimpleEncrypt(data);
    const std::string path = PathOf(fileName);
    if (engine::FileResult written = SaveFileWriter::WriteNow(path, PathOf(BackupName(fileName)), data, hasBackup);
        !written) {
        engine::Log::Error(written.error);
        return false;
    }
    return true;
}

// ---- Loading ----------------------------------------------------------------------

void SaveGameManager::Load(bool mandatory, bool optional, bool notification) {
    Flush();
    auto setAll = [this](std::map<std::string, ISaveData*>& group, const char* fileName, bool logParseFailure) {
        // A snapshot: an owner may register or replace owners inside SetData.
        const std::map<std::string, ISaveData*> owners = group;
        const std::map<std::string, std::string> content = LoadGroup(owners, fileName, logParseFailure);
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

std::map<std::string, std::string> SaveGameManager::LoadGroup(const std::map<std::string, ISaveData*>& group,
                                                              const char* fileName, bool logParseFailure) {
    const std::string key = AFramework::Utility::GetUDID();
    const std::string path = PathOf(fileName);
    Copy main = ReadCopy(path, key, group);
    Copy backup = ReadCopy(PathOf(BackupName(fileName)), key, group);
    Copy fresh = ReadCopy(NewPathOf(path), key, group);

    // The file, else its backup; a copy read only partly when none reads whole.
    Copy* chosen = nullptr;
    for (RecordCheck wanted : {RecordCheck::Readable, RecordCheck::Partly}) {
        for (Copy* copy : {&main, &backup})
            if (!chosen && copy->exists && copy->check == wanted) chosen = copy;
    }
    // A save cut off between its renames left its complete file under the
    // temporary name; it holds the newest progress. (Renames keep a file's
    // time, so every file carries the time it was written.)
    if (fresh.check == RecordCheck::Readable &&
        (!chosen || chosen->check != RecordCheck::Readable || fresh.time >= chosen->time)) {
        chosen = &fresh;
        engine::Log::Info(std::string("Save file ") + fileName +
                          ": the last save was cut off before it took the name; its complete new file is read");
    }

    std::map<std::string, std::string> content;
    if (chosen) {
        for (const auto& [name, text] : chosen->container.records) content[name] = text;  // the last of a name wins
        if (chosen->check == RecordCheck::Partly) {
            // Loaded, so it stays where it is; the copy keeps what was dropped.
            const std::string side = CopyAside(chosen->path, chosen->bytes);
            engine::Log::Warning("Save file " + chosen->name() + ": " + chosen->problem + "; the rest is read" +
                                 (side.empty() ? std::string() : ", the file kept as " + FileNameOf(side)));
        }
    }

    // Every copy of the file or the backup that is not loaded and cannot be
    // read whole goes out of the next save's way: rotating it over the good
    // backup would lose that backup.
    std::vector<std::string> kept;
    bool damaged = false;
    for (Copy* copy : {&main, &backup}) {
        if (!copy->exists || copy == chosen || copy->check == RecordCheck::Readable) continue;
        const std::string side = SetAside(copy->path);
        if (!side.empty()) kept.push_back(FileNameOf(side));
        damaged = damaged || copy->Damaged();
        if (!chosen) continue;
        // Beside a copy this device wrote, even one that is not ours is far
        // more likely damage than another device's file.
        engine::Log::Warning("Save file " + copy->name() + " could not be read (" + copy->problem +
                             "); progress read from " + chosen->name() +
                             (side.empty() ? std::string() : ", the file kept as " + FileNameOf(side)));
    }
    if (!chosen && (main.exists || backup.exists)) {
        std::string where, why;
        for (size_t i = 0; i < kept.size(); ++i) where += (i == 0 ? "" : " and ") + kept[i];
        for (Copy* copy : {&main, &backup})
            if (copy->exists) why += (why.empty() ? "" : "; ") + copy->name() + ": " + copy->problem;
        engine::Log::Warning(std::string("Save file ") + fileName +
                             (damaged ? " could not be read" : " is not readable with this device's id") + " (" +
                             why + ")" + (where.empty() ? std::string() : "; kept as " + where) +
                             "; starting from fresh progress");
    }
    if (logParseFailure) {
        for (Copy* copy : {&main, &backup})
            if (copy->exists && copy != chosen && !copy->container.error.empty())
                engine::Log::Error("Save file " + copy->name() + ": " + copy->container.error);
    }
    return content;
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::string& data, bool /*hasBackup*/) {
    Flush();
    std::string path = PathOf(fileName);
    if (!Files::Exists(path)) {
        path = PathOf(BackupName(fileName));
        if (!Files::Exists(path)) return false;
    }
    std::string error;
    std::optional<std::string> bytes = Files::ReadAll(path, &error, kMaxFileBytes);
    if (!bytes) {
        engine::Log::Error(error);
        return false;
    }
    data = std::move(*bytes);
    SimpleEncrypt(data);
    return true;
}

// ---- The smaller operations ---------------------------------------------------------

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
    Flush();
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

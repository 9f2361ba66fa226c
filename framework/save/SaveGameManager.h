#pragma once
// The save store: record owners register under a name; the store writes all
// records of a group into one file and hands each owner its text back when
// loading. Main thread only; every write is synchronous and blocks the frame.
//
// File form (never changes, older saves must keep reading): UTF-8 text of one
// JSON object {"_keys": [names...], "_values": [record texts...]} whose bytes
// are XORed with the device id's UTF-8 bytes, repeated (SaveFileFormat.h).
//
// Writing never loses progress. The new bytes go to "<name>.new" first, and
// only once that file is complete does the current file become the backup
// "_<name>" and the new one take the name. A crash or failure at any step
// leaves a complete save under the name or under "_<name>"; owners keep their
// changed flag until the write succeeded, so the next save tries again.
//
// Reading takes the file, else (missing, unreadable, not our container) its
// backup. When neither gives a container, the files that are there are set
// aside under "<file>.unreadable" (numbered when taken) before anything new is
// written, so nothing the player had is overwritten; owners get the empty
// text. A file that reads as the start of our container but breaks off
// (truncated, zeroed, torn) is damage and logs a warning; one that does not
// even start as our container is most likely another device's save (its bytes
// look like noise under this device's id) and is set aside without a line.
#include <map>
#include <string>

#include "framework/save/ISaveData.h"
#include "framework/core/Singleton.h"

class SaveGameManager : public Singleton<SaveGameManager> {
public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";

    // Registered owners by record name (not owned; an owner unregisters
    // itself before it goes away).
    std::map<std::string, ISaveData*> mMandatory;
    std::map<std::string, ISaveData*> mOptional;

    // Stores the owner under the name, replacing an owner of the same name.
    void RegisterMandatoryData(const std::string& name, ISaveData* data);
    void RegisterOptionalData(const std::string& name, ISaveData* data);
    // Removes the registration when `data` is the owner stored under the name
    // (a later owner that replaced it stays).
    void UnregisterMandatoryData(const std::string& name, const ISaveData* data);
    void UnregisterOptionalData(const std::string& name, const ISaveData* data);

    // Writes the chosen groups when any of their owners reports a change:
    // every registered record of the group, not only the changed ones. The
    // changed flags are cleared only when the file was written; a failed
    // write is logged (by SaveToFile) and the flags stay set. An error while
    // building a group's text drops that group's write without a line.
    void Save(bool mandatory, bool optional, bool hasBackup);
    // Reads the chosen groups (see the file comment for the fallbacks), calls
    // SetData on every owner of those groups in name order, then, when
    // `notification` is set, OnAllDataLoaded on every mandatory owner (if
    // `mandatory`) and then every optional owner (if `optional`). Writes no
    // progress.
    void Load(bool mandatory, bool optional, bool notification);

    // Scrambles `data` (plain UTF-8 bytes) and writes it under `fileName` in
    // the save folder: the new file first, then, when `hasBackup` is set, the
    // current file becomes "_" + fileName, then the new file takes the name.
    // Errors are logged with their message; true on success.
    bool SaveToFile(const std::string& fileName, std::string data, bool hasBackup);
    // Reads the file, else "_" + fileName, and unscrambles it into `data`;
    // false when neither exists or on a read error (logged). `hasBackup` is
    // not used. Does not check the content (Load does).
    bool LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup);
    // XOR with this device's id (the same call turns it back).
    void SimpleEncrypt(std::string& data);
    // Base64 of the scrambled UTF-8 bytes of `data`.
    std::string StringToEncryptBase64(const std::string& data);
    // The text whose scrambled bytes `data` (Base64) holds; on error logs the
    // message as an error and returns the empty text.
    std::string EncryptBase64ToString(const std::string& data);
    // Deletes the file and its backup (and a leftover new file) where
    // present; on error logs the message and returns false.
    bool DeleteSave(const std::string& fileName);
    // Deletes both files with their backups and empties both maps.
    void DeleteAll();

    // Full path of a save file in the save folder.
    static std::string PathOf(const std::string& fileName);

private:
    friend class Singleton<SaveGameManager>;
    SaveGameManager() = default;

    bool SaveGroup(std::map<std::string, ISaveData*>& group, const char* fileName, bool hasBackup);
    // The group's names and texts read from the file or its backup; empty
    // when neither holds a container (the unreadable files are set aside).
    std::map<std::string, std::string> LoadGroup(const char* fileName, bool logParseFailure);
};

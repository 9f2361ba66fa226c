#pragma once
// The save store: record owners register under a name; the store writes all
// records of a group into one file and hands each owner its text back when
// loading. Main thread only. Writes are synchronous unless background writes
// are switched on (SetBackgroundWrites), as during a battle: then a save costs
// the frame only the building of its text, and a writer thread does the file
// steps, in order, merging writes of one file that queue up.
//
// File form (never changes, older saves must keep reading): UTF-8 text of one
// JSON object {"_keys": [names...], "_values": [record texts...]} whose bytes
// are XORed with the device id's UTF-8 bytes, repeated (SaveFileFormat.h).
//
// Writing never loses progress. The new bytes go to "<name>.new" first, and
// only once that file is complete does the current file become the backup
// "_<name>" and the new one take the name. A crash or failure at any step
// leaves a complete save under the name, under "_<name>" or (between the two
// renames) under "<name>.new"; owners keep their changed flag until the
// write succeeded, so the next save tries again.
//
// Reading considers the three: a complete, readable "<name>.new" not older
// than the copy that would otherwise load wins (a save interrupted between
// its renames); else the file; else its backup. A copy counts as readable
// when its container parses and every registered owner can read its record
// there (ISaveData::CheckData; a missing record counts as the empty text).
// A copy read only partly is taken when none reads whole, with a warning,
// and its bytes are copied aside first. Every copy of the file or backup
// that cannot be read is set aside under "<file>.unreadable" (numbered when
// taken) before anything new is written, so nothing the player had is
// overwritten: the good backup is never rotated away by a damaged file.
// Each copy set aside is logged as a warning naming where it was kept, and
// so is a start from fresh progress because no copy could be read. Files
// over 16 MiB are not read (a real save is a few kilobytes).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/save/ISaveData.h"
#include "framework/core/Singleton.h"

class SaveGameManager : public Singleton<SaveGameManager> {
public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";
    // Far above any real save file; a larger file is not read.
    static constexpr uint64_t kMaxFileBytes = 16 * 1024 * 1024;

    ~SaveGameManager();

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
    // With background writes the text is handed to the writer thread and the
    // flags are cleared at the hand-over; a write that then fails is logged
    // and sets its group's flags again at the next Save or Flush, so the
    // next save tries again.
    void Save(bool mandatory, bool optional, bool hasBackup);

    // Background writes on or off (off at first). Turning them off waits for
    // the writes still queued (Flush).
    void SetBackgroundWrites(bool on);
    bool BackgroundWrites() const;
    // Waits until every queued write is on disk, then logs the failed ones
    // and sets their owners' flags again. Pausing, losing focus and quitting
    // call it. Nothing to do without background writes.
    void Flush();
    // Waits for queued writes, reads the chosen groups (see the file comment
    // for the choice of copy), calls SetData on every owner of those groups
    // in name order, then, when `notification` is set, OnAllDataLoaded on
    // every mandatory owner (if `mandatory`) and then every optional owner
    // (if `optional`). Writes no progress.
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
    SaveGameManager();

    struct Writer;

    bool SaveGroup(std::map<std::string, ISaveData*>& group, const char* fileName, bool hasBackup);
    // The group's names and texts read from the copy chosen (see the file
    // comment); empty when none can be read (the unreadable ones are set
    // aside). `logParseFailure`: the parser's messages are logged as errors.
    std::map<std::string, std::string> LoadGroup(const std::map<std::string, ISaveData*>& group,
                                                 const char* fileName, bool logParseFailure);
    // Logs the background writes that failed and sets their owners' flags again.
    void TakeWriteOutcomes();

    std::unique_ptr<Writer> writer_;
};

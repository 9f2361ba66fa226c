#pragma once
// A record owner of the save store: it hands its record over as JSON when the
// store writes, and rebuilds its state from the record's text when the store
// loads. Main thread only.
#include <string>

#include <nlohmann/json.hpp>

// How much of a record text its owner can read (see ISaveData::CheckData).
enum class RecordCheck {
    Readable,    // all of it
    Partly,      // readable, but some values had to be dropped
    Unreadable,  // not at all: the file holding it counts as damaged
};

class ISaveData {
public:
    virtual ~ISaveData() = default;

    // The owner's record as JSON (field names as keys, in declared order);
    // the store writes its compact text.
    virtual nlohmann::ordered_json GetData() = 0;
    // Rebuilds the owner's state from the record's JSON text; the empty text
    // when the file holds no such record or cannot be read.
    virtual void SetData(const std::string& data) = 0;
    // Whether the record's text as a file holds it can be read; the empty
    // text when the file has no record of this owner's name. The store uses
    // it to choose which copy of a file to load: a copy whose record its
    // owner cannot read counts as damaged, and one read only partly is
    // taken only when no copy reads whole. `problem` gets what is wrong, for
    // the log. Never throws. By default any text reads.
    virtual RecordCheck CheckData(const std::string& /*data*/, std::string* /*problem*/) const {
        return RecordCheck::Readable;
    }
    // Called once after every record of the loaded groups has been set.
    virtual void OnAllDataLoaded() = 0;
    // The owner registers itself with the store.
    virtual void RegisterSaveData() = 0;
    // True when the record changed since it was last written; the store
    // clears it once the file holding the change has been written.
    virtual bool DataChanged() const = 0;
    virtual void SetDataChanged(bool changed) = 0;
};

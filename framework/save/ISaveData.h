#pragma once
// A record owner of the save store: it hands its record over as JSON when the
// store writes, and rebuilds its state from the record's text when the store
// loads. Main thread only.
#include <string>

#include <nlohmann/json.hpp>

class ISaveData {
public:
    virtual ~ISaveData() = default;

    // The owner's record as JSON (field names as keys, in declared order);
    // the store writes its compact text.
    virtual nlohmann::ordered_json GetData() = 0;
    // Rebuilds the owner's state from the record's JSON text; the empty text
    // when the file holds no such record or cannot be read.
    virtual void SetData(const std::string& data) = 0;
    // Called once after every record of the loaded groups has been set.
    virtual void OnAllDataLoaded() = 0;
    // The owner registers itself with the store.
    virtual void RegisterSaveData() = 0;
    // True when the record changed since it was last written; the store
    // clears it once the file holding the change has been written.
    virtual bool DataChanged() const = 0;
    virtual void SetDataChanged(bool changed) = 0;
};

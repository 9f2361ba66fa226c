#pragma once
// The file steps of one save, and a thread that runs them off the frame.
//
// A save writes the scrambled bytes to "<path>.new" (complete and flushed
// before anything else moves), then, with a backup, renames the current file
// to the backup path, then renames the new file to the path. Any crash point
// leaves a complete save under one of the three names.
//
// The thread takes jobs in the order given. A job for a path that still
// waits in the queue is replaced by the newer one (it holds the newer
// progress, and the older one would be overwritten at once anyway), so a
// burst of saves costs one write. It never logs: failures are collected for
// the main thread to report. The owner waits for the queue (WaitIdle) before
// it reads files, and the destructor finishes the queue before it returns.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Files.h"

class SaveFileWriter {
public:
    struct Job {
        std::string fileName;  // the save's name, handed back with a failure
        std::string path;
        std::string backupPath;
        std::string bytes;  // plain; scrambled with `key` on the writer thread
        std::string key;
        bool hasBackup = true;
    };
    struct Failure {
        std::string fileName;
        std::string error;
    };

    SaveFileWriter();
    ~SaveFileWriter();
    SaveFileWriter(const SaveFileWriter&) = delete;
    SaveFileWriter& operator=(const SaveFileWriter&) = delete;

    void Enqueue(Job job);
    // Returns once every job given so far is done.
    void WaitIdle();
    // The failures since the last call, oldest first.
    std::vector<Failure> TakeFailures();
    // Jobs merged into a newer one of the same path so far.
    int merged() const;

    // The save's file steps on the calling thread (`bytes` already scrambled).
    static engine::FileResult WriteNow(const std::string& path, const std::string& backupPath, std::string_view bytes,
                                       bool hasBackup);

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::vector<Failure> failures_;
    bool busy_ = false;
    bool stop_ = false;
    int merged_ = 0;
    std::thread thread_;
};

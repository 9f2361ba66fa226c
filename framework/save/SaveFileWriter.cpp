#include "framework/save/SaveFileWriter.h"

#include <utility>

#include "framework/save/SaveFileFormat.h"

using engine::FileResult;
using engine::Files;

SaveFileWriter::SaveFileWriter() : thread_([this] { Run(); }) {}

SaveFileWriter::~SaveFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveFileWriter::Enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        bool replaced = false;
        for (Job& waiting : queue_) {
            if (waiting.path != job.path) continue;
            waiting = std::move(job);
            ++merged_;
            replaced = true;
            break;
        }
        if (!replaced) queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SaveFileWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<SaveFileWriter::Failure> SaveFileWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

int SaveFileWriter::merged() const {
    std::lock_guard lock(mutex_);
    return merged_;
}

void SaveFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything is written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();

        SaveFileFormat::Scramble(job.bytes, job.key);
        const FileResult written = WriteNow(job.path, job.backupPath, job.bytes, job.hasBackup);

        lock.lock();
        if (!written) failures_.push_back({std::move(job.fileName), written.error});
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

FileResult SaveFileWriter::WriteNow(const std::string& path, const std::string& backupPath, std::string_view bytes,
                                    bool hasBackup) {
    const std::string newPath = path + ".new";
    // 1. The whole new file, flushed to disk, under a temporary name: a
    //    failure here leaves the current file and its backup untouched.
    if (FileResult written = Files::WriteAtomic(newPath, bytes); !written) return written;
    // 2. The current file becomes the backup. Failing here leaves both as
    //    they were, and the complete new file, which the next load reads.
    if (hasBackup && Files::Exists(path)) {
        if (FileResult rotated = Files::Move(path, backupPath); !rotated) return rotated;
    }
    // 3. The new file takes the name. Failing here leaves the previous save
    //    as the backup and the new one under its temporary name.
    return Files::Move(newPath, path);
}

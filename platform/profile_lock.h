// The lock that serialises the writes of one profile file between threads and processes:
// an flock on a lock file beside the file (never on the file itself, which a write replaces),
// waited for within a bound.
#pragma once

#include <string>

namespace platform::profile {

class LockFile {
  public:
    // Takes the lock on `lockPath`, made with the mode of `target` (0600 for a new file). A
    // thread that already holds it (shareWithThread) does not take it again.
    LockFile(const std::string& lockPath, const std::string& target);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    bool held() const { return nested_ || fd_ >= 0; }
    // Why the lock was not had: the errno of opening the lock file, or EWOULDBLOCK when its
    // holder kept it past the wait.
    int error() const { return error_; }
    // Lets the calls of this thread inside the lock's lifetime work under it.
    void shareWithThread();

  private:
    std::string path_;
    int fd_ = -1;
    bool nested_ = false;
    int error_ = 0;
};

}  // namespace platform::profile

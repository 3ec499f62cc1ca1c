#pragma once

// A small tmpfs mounted on a temporary folder, for tests of writes to a full disk. Mounting
// needs root (CI runs the tests as root); where it is refused, `skipReason` says why.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

class FullDisk {
  public:
    FullDisk() {
        char pattern[] = "/tmp/zalk-full-disk-XXXXXX";
        if (!::mkdtemp(pattern)) {
            skipReason = std::string("cannot make a folder: ") + std::strerror(errno);
            return;
        }
        folder = pattern;
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
            skipReason =
                std::string("cannot mount a small tmpfs (needs root): ") + std::strerror(errno);
        else
            mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_)
            ::umount2(folder.c_str(), MNT_DETACH);
        if (!folder.empty())
            ::rmdir(folder.c_str());
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool ready() const { return mounted_; }
    std::string path(const std::string &name) const { return folder + "/" + name; }

    // Fills the disk to the brim, then frees `roomBytes` (whole pages) again.
    void fill(std::size_t roomBytes = 0) {
        const std::string filler = path(".filler");
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        const std::vector<char> block(4096, 'f');
        off_t size = 0;
        for (std::size_t chunk : {std::size_t{4096}, std::size_t{1}})
            for (ssize_t n; (n = ::write(fd, block.data(), chunk)) > 0;)
                size += n;
        const off_t kept =
            size > static_cast<off_t>(roomBytes) ? size - static_cast<off_t>(roomBytes) : 0;
        if (roomBytes > 0 && ::ftruncate(fd, kept) != 0)
            skipReason = std::string("cannot free room on the full disk: ") + std::strerror(errno);
        ::close(fd);
    }

    std::string folder;
    std::string skipReason;

  private:
    bool mounted_ = false;
};

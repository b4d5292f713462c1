#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

/// A text file that only ever grows by whole lines. Each line reaches the file in one write on an
/// append-only descriptor, so lines already there are never touched, and several writers (two
/// runs, two instances) interleave whole lines rather than bytes. A file left ending in half a
/// line by a crashed run is closed off with a newline before the first new line goes in.
class LineFile {
  public:
    /// Receives one line when the file cannot be written; it is called at most once.
    using FailureSink = std::function<void(const std::string&)>;

    /// Nothing is opened until the first append; the folder is created then when needed.
    LineFile(std::filesystem::path file, FailureSink onFailure);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    /// Appends `line` and a newline. False when the file cannot be written (reported once; later
    /// appends return false at once). `line` must not contain a newline.
    bool append(std::string_view line);
    /// True once a write has failed; the file is left alone from then on.
    bool failed() const { return failed_; }
    /// The file appended to.
    const std::filesystem::path& path() const { return file_; }

  private:
    bool open();
    bool writeAll(std::string_view bytes);
    void fail(const std::string& what, int error);

    std::filesystem::path file_;
    FailureSink onFailure_;
    int fd_ = -1;
    bool failed_ = false;
    bool needsLeadingNewline_ = false;
    std::string buffer_;
};

}  // namespace tv

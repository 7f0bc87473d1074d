#pragma once

#include <filesystem>
#include <string>

namespace vwtest {

// A fresh folder under the test's working folder, removed again at the end.
// With `enter` the process works inside it for the test's lifetime (every test
// runs in a process of its own).
class TempDir {
public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    // Writes `size` bytes from `data` to a file under the folder (folders made as needed).
    void write(const std::string& name, const void* data, size_t size) const;
    void write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
    bool m_entered = false;
};

} // namespace vwtest

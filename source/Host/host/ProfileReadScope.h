#pragma once
// While a scope lives, the private-profile reads of its file on the creating
// thread answer from the text read once when the scope was made, instead of
// opening and parsing the file for every key. A profile write to that file on
// the same thread makes later reads go to the file again.

#include "Host/host/IniDocument.h"

#include <string>

namespace host {

class ProfileReadScope {
public:
    explicit ProfileReadScope(const char* fileName);
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;

    // Whether the file could be opened when the scope was made.
    bool exists() const { return m_exists; }

    // The text held for `fileName` by a scope of this thread, or null.
    static const IniDocument* held(const char* fileName);
    // `fileName` was written: no scope of this thread answers for it any more.
    static void written(const char* fileName);

private:
    std::string m_fileName;
    IniDocument m_document;
    bool m_exists = false;
    bool m_current = true;
    ProfileReadScope* m_outer = nullptr;
};

} // namespace host

#include "Host/host/ProfileReadScope.h"

namespace host {
namespace {

thread_local ProfileReadScope* t_innermost = nullptr;

} // namespace

ProfileReadScope::ProfileReadScope(const char* fileName) : m_fileName(fileName ? fileName : ""), m_outer(t_innermost)
{
    m_exists = fileName && m_document.read(fileName);
    t_innermost = this;
}

ProfileReadScope::~ProfileReadScope() { t_innermost = m_outer; }

const IniDocument* ProfileReadScope::held(const char* fileName)
{
    if (!fileName)
        return nullptr;
    for (ProfileReadScope* s = t_innermost; s; s = s->m_outer)
        if (s->m_current && s->m_fileName == fileName)
            return &s->m_document;
    return nullptr;
}

void ProfileReadScope::written(const char* fileName)
{
    if (!fileName)
        return;
    for (ProfileReadScope* s = t_innermost; s; s = s->m_outer)
        if (s->m_fileName == fileName)
            s->m_current = false;
}

} // namespace host

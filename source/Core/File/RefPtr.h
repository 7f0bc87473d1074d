#pragma once

#include <utility>

// An intrusive holder: T has addRef() and release(). Copying adds a reference
// to the new object before releasing the old one, so self-assignment is safe.
// Null is allowed everywhere.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference to `p`.
    explicit RefPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->addRef();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_p) {}
    RefPtr(RefPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        assign(other.m_p);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_p, std::exchange(other.m_p, nullptr));
            if (old)
                old->release();
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Holds `p` (adding a reference), then lets go of the previous object.
    void assign(T* p)
    {
        if (p)
            p->addRef();
        T* old = std::exchange(m_p, p);
        if (old)
            old->release();
    }
    // Takes over a reference the caller already owns.
    void adopt(T* p)
    {
        T* old = std::exchange(m_p, p);
        if (old)
            old->release();
    }
    // Gives up the pointer without releasing it.
    T* detach() { return std::exchange(m_p, nullptr); }
    void reset()
    {
        T* old = std::exchange(m_p, nullptr);
        if (old)
            old->release();
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const RefPtr& other) const { return m_p == other.m_p; }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }

private:
    T* m_p = nullptr;
};

#pragma once

#include <cstdlib>
#include <memory>

// Owns a handle of one of the security database libraries for the length of
// a task's run() and closes it on every path out of the scope that opened it.
//
//     DbHandle<catdb_t, closecatdb_r> db(opencatdb_r());
//     if (!db) ... // errno still holds the open's error
template<typename Handle, void (*Close)(Handle *)> class DbHandle
{
public:
    explicit DbHandle(Handle *handle)
        : m_handle(handle)
    {
    }
    ~DbHandle() { close(); }

    DbHandle(const DbHandle &) = delete;
    DbHandle &operator=(const DbHandle &) = delete;

    Handle *get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

    // Closes now, for the steps that must close before they go on (the
    // error number of the failing call has to be read first).
    void close()
    {
        if (m_handle) {
            Close(m_handle);
            m_handle = nullptr;
        }
    }

private:
    Handle *m_handle;
};

// Ends an iteration of the library (set...ent_r) when it goes out of scope,
// before the handle's own guard closes the handle.
template<typename Handle, void (*End)(Handle *)> class DbIteration
{
public:
    explicit DbIteration(Handle *handle)
        : m_handle(handle)
    {
    }
    ~DbIteration() { end(); }

    DbIteration(const DbIteration &) = delete;
    DbIteration &operator=(const DbIteration &) = delete;

    void end()
    {
        if (m_handle) {
            End(m_handle);
            m_handle = nullptr;
        }
    }

private:
    Handle *m_handle;
};

// Releases an entry with the library's free function (an entry the library
// returned, or one built for a put with malloc() and a strdup() name).
template<typename Entry, void (*Free)(Entry *)> struct DbEntryFree
{
    void operator()(Entry *entry) const { Free(entry); }
};

template<typename Entry, void (*Free)(Entry *)> using DbEntry = std::unique_ptr<Entry, DbEntryFree<Entry, Free>>;

// A text the library returned with malloc(), released with free().
struct MallocFree
{
    void operator()(char *text) const { std::free(text); }
};

using MallocText = std::unique_ptr<char, MallocFree>;

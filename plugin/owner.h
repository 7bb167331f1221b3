// Scope owners for Win32 resources: every registry key and global memory
// block the plug-in opens is closed or freed when its owner goes out of
// scope, so an early return can neither leak nor free twice.
#pragma once

#include <windows.h>

template <typename Handle, typename Release>
class Owner {
public:
    Owner() = default;
    explicit Owner(Handle handle) : handle_(handle) {}
    ~Owner() { reset(); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // For functions that return the handle through a pointer.
    Handle* put() {
        reset();
        return &handle_;
    }
    // Gives up ownership: someone else frees the handle from now on.
    Handle release() {
        const Handle handle = handle_;
        handle_ = Handle{};
        return handle;
    }
    void reset() {
        if (handle_ != Handle{}) Release{}(handle_);
        handle_ = Handle{};
    }

private:
    Handle handle_{};
};

struct CloseRegistryKey {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
struct FreeGlobalMemory {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};

using RegistryKey = Owner<HKEY, CloseRegistryKey>;
using GlobalMemory = Owner<HGLOBAL, FreeGlobalMemory>;

// Keeps a global memory block locked for the life of the scope.
class GlobalMemoryLock {
public:
    explicit GlobalMemoryLock(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
    ~GlobalMemoryLock() {
        if (data_) GlobalUnlock(memory_);
    }
    GlobalMemoryLock(const GlobalMemoryLock&) = delete;
    GlobalMemoryLock& operator=(const GlobalMemoryLock&) = delete;

    void* data() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};

// Closes the clipboard at scope end; create it only after OpenClipboard
// succeeded.
class OpenedClipboard {
public:
    OpenedClipboard() = default;
    ~OpenedClipboard() { CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
};

// Memory that ends where a page no one may touch begins: whatever is placed
// at its end faults a reader or writer of one byte past it, and the test
// program ends with FAULT.
#pragma once

#include <windows.h>

#include <cstring>

class PageEnd {
public:
    PageEnd()
        : page_(PageSize()),
          base_(static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))) {
        DWORD previous = 0;
        guarded_ = base_ && VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &previous);
    }
    ~PageEnd() {
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }
    PageEnd(const PageEnd&) = delete;
    PageEnd& operator=(const PageEnd&) = delete;

    bool guarded() const { return guarded_; }
    // A copy of size bytes (at most a page), ending where the untouchable
    // page begins; null when there is no such page.
    void* Place(const void* bytes, size_t size) {
        if (!guarded_ || size > page_) return nullptr;
        char* const at = base_ + page_ - size;
        std::memcpy(at, bytes, size);
        return at;
    }

private:
    static size_t PageSize() {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        return system.dwPageSize;
    }

    size_t page_;
    char* base_;
    bool guarded_ = false;
};

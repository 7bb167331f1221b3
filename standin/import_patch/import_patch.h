// Replaces a function that a loaded module imports, by rewriting its slot in
// the module's import address table. The stand-in shell and the tests use it
// to observe or drive the plug-in's Win32 calls without a special build.
#pragma once

#include <windows.h>

// Writes replacement into the slot through which module calls function of
// dll (any DLL when dll is null; names compared ignoring case). Returns the
// previous slot content, or null when the module imports no such function.
void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement);

// Owns one patched slot and restores it at scope end.
class ImportHook {
public:
    ImportHook(HMODULE module, const char* dll, const char* function, void* replacement)
        : module_(module), dll_(dll), function_(function), original_(PatchImport(module, dll, function, replacement)) {}
    ~ImportHook() {
        if (original_) PatchImport(module_, dll_, function_, original_);
    }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    // The function the slot held before; null when nothing was patched.
    void* original() const { return original_; }
    template <typename F> F originalAs() const { return reinterpret_cast<F>(original_); }

private:
    HMODULE module_;
    const char* dll_;
    const char* function_;
    void* original_;
};

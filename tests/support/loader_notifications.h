// ntdll's DLL notifications: the loader calls back, under its lock, when it
// has mapped a module and resolved its imports (before the module's entry
// point runs) and when it unmaps one.
#pragma once

#include <windows.h>

#include <string>

enum class LoaderEvent { Loaded, Unloaded };

// While it lives, notify(context, event, baseName, base) is called for each
// module the process maps or unmaps. It runs under the loader lock: it may
// record, and patch the module's own memory, but load nothing.
class LoaderNotifications {
public:
    using Notify = void (*)(void* context, LoaderEvent event, const std::wstring& baseName, HMODULE base);
    LoaderNotifications(Notify notify, void* context);
    ~LoaderNotifications();
    LoaderNotifications(const LoaderNotifications&) = delete;
    LoaderNotifications& operator=(const LoaderNotifications&) = delete;

    // Whether ntdll took the registration.
    bool Registered() const { return cookie_ != nullptr; }

private:
    Notify notify_;
    void* context_;
    void* cookie_ = nullptr;
};

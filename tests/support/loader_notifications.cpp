/*
 * Registers a callback with ntdll's loader notifications, looked up by name at run time, and
 * forwards each notification to the stored notify function with the context, the event, the
 * module's base name and its address. A missing export or a failed registration leaves the cookie
 * null, and the destructor unregisters only when a cookie is held.
 */
#include "tests/support/loader_notifications.h"

#include <winternl.h>

namespace {

// The record ntdll hands each notification.
struct NotificationData {
    ULONG flags;
    const UNICODE_STRING* fullName;
    const UNICODE_STRING* baseName;
    void* base;
    ULONG imageSize;
};
constexpr ULONG ReasonLoaded = 1;
using Callback = void(CALLBACK*)(ULONG reason, const NotificationData* data, void* context);
using Register = LONG(NTAPI*)(ULONG flags, Callback callback, void* context, void** cookie);
using Unregister = LONG(NTAPI*)(void* cookie);

template <typename F> F FromNtdll(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

}  // namespace

LoaderNotifications::LoaderNotifications(Notify notify, void* context) : notify_(notify), context_(context) {
    // Captureless, so it converts to the plain function pointer ntdll calls, and the object
    // arrives as the context. Every reason other than ReasonLoaded is reported as Unloaded, and
    // the name's Length counts bytes.
    const auto called = [](ULONG reason, const NotificationData* data, void* self) {
        const auto* watch = static_cast<const LoaderNotifications*>(self);
        const std::wstring name(data->baseName->Buffer, data->baseName->Length / sizeof(wchar_t));
        watch->notify_(watch->context_, reason == ReasonLoaded ? LoaderEvent::Loaded : LoaderEvent::Unloaded, name,
                       static_cast<HMODULE>(data->base));
    };
    const auto add = FromNtdll<Register>("LdrRegisterDllNotification");
    if (add && add(0, static_cast<Callback>(called), this, &cookie_) != 0) cookie_ = nullptr;
}

LoaderNotifications::~LoaderNotifications() {
    if (const auto remove = FromNtdll<Unregister>("LdrUnregisterDllNotification"); remove && cookie_) remove(cookie_);
}

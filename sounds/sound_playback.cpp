// Playing a sound by its code: the built-in sound, a system sound, the
// host's beep or a .WAV file, always asynchronously.
#include "sounds/sounds.h"

#include <mmsystem.h>

namespace {

// The system sounds by code; the alias id goes where a sound's name would.
struct SystemSound {
    SoundCode code;
    DWORD alias;
};
constexpr SystemSound SystemSounds[] = {
    {10, SND_ALIAS_SYSTEMASTERISK},     // 0x2A53
    {11, SND_ALIAS_SYSTEMQUESTION},     // 0x3F53
    {12, SND_ALIAS_SYSTEMHAND},         // 0x4853
    {13, SND_ALIAS_SYSTEMEXIT},         // 0x4553
    {14, SND_ALIAS_SYSTEMSTART},        // 0x5353
    {15, SND_ALIAS_SYSTEMWELCOME},      // 0x5753
    {16, SND_ALIAS_SYSTEMEXCLAMATION},  // 0x2153
};

// Set once the plug-in has started a sound of its own.
bool SoundStarted = false;

// An asynchronous sound plays on a thread of winmm.dll that outlives the
// PlaySoundW call, and even a stopped sound's thread runs on briefly. When
// the host unloads the plug-in, its import may be the last reference to
// winmm.dll, so the first sound pins winmm.dll for the life of the process.
void StartSound(LPCWSTR sound, HMODULE module, DWORD flags) {
    if (!SoundStarted) {
        HMODULE winmm = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"winmm.dll", &winmm);
        SoundStarted = true;
    }
    PlaySoundW(sound, module, flags);
}

void PlayAlias(DWORD alias) {
    StartSound(reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(alias)), nullptr, SND_ALIAS_ID | SND_ASYNC);
}

}  // namespace

// Every sound is asynchronous and may cut off one still playing. Without
// SND_NODEFAULT the platform plays its default sound for a file or alias it
// cannot play, so a deleted file still gives a sound.
int PlaySoundCode(SoundCode code, const wchar_t* fileName) {
    if (code == SoundNone) return 0;
    if (code == SoundHostBeep) {
        honk();
        return 0;
    }
    if (code == SoundBuiltIn) {
        StartSound(MAKEINTRESOURCEW(SoundResourceId), PluginModule, SND_RESOURCE | SND_ASYNC);
        return 0;
    }
    if (code == SoundFile && fileName) {
        StartSound(fileName, nullptr, SND_FILENAME | SND_ASYNC);
        return 0;
    }
    for (const SystemSound& sound : SystemSounds) {
        if (sound.code == code) {
            PlayAlias(sound.alias);
            return 0;
        }
    }
    // 17, a file sound without a name, and every code the table lacks.
    PlayAlias(SND_ALIAS_SYSTEMDEFAULT);
    return 0;
}

// The built-in sound is read from the plug-in's own module while it plays:
// it must end before the host unmaps the module.
void StopSounds() {
    if (SoundStarted) PlaySoundW(nullptr, nullptr, 0);
}

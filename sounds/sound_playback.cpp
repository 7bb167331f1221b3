// Playing a sound by its code: the built-in sound, a system sound, the
// host's beep or a .WAV file, always asynchronously.
#include "sounds/built_in_sound.h"
#include "sounds/sound_table.h"

#include <mmsystem.h>

namespace {

// The sound table's system sounds, each with the platform's alias id.
static_assert(FindSoundRow(SoundAsterisk)->alias == SND_ALIAS_SYSTEMASTERISK);
static_assert(FindSoundRow(SoundQuestion)->alias == SND_ALIAS_SYSTEMQUESTION);
static_assert(FindSoundRow(SoundHand)->alias == SND_ALIAS_SYSTEMHAND);
static_assert(FindSoundRow(SoundExit)->alias == SND_ALIAS_SYSTEMEXIT);
static_assert(FindSoundRow(SoundStart)->alias == SND_ALIAS_SYSTEMSTART);
static_assert(FindSoundRow(SoundWelcome)->alias == SND_ALIAS_SYSTEMWELCOME);
static_assert(FindSoundRow(SoundExclamation)->alias == SND_ALIAS_SYSTEMEXCLAMATION);
static_assert(FindSoundRow(SoundDefault)->alias == SND_ALIAS_SYSTEMDEFAULT);

// An asynchronous sound plays on a thread of winmm.dll that outlives the
// PlaySoundW call, and even a stopped sound's thread runs on briefly. When
// the host unloads the plug-in, its import may be the last reference to
// winmm.dll, so a sound pins winmm.dll for the life of the process; a pin
// that failed is tried again at the next sound.
bool WinmmPinned = false;

void PinWinmm() {
    if (WinmmPinned) return;
    HMODULE winmm = nullptr;
    WinmmPinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"winmm.dll", &winmm) != FALSE;
}

// The built-in sound is read from the plug-in's module while it plays. It
// may still be playing while it is the last sound the plug-in started (any
// other cuts it off) and its length and the margin have not passed since.
bool BuiltInWasLast = false;
ULONGLONG BuiltInStarted = 0;
// Its length and the margin, from its WAVE header at its first playing;
// without a readable header, longer than any wait.
ULONGLONG BuiltInMayPlayFor = ~0ULL;
bool BuiltInLengthRead = false;

void ReadBuiltInLength() {
    if (BuiltInLengthRead) return;
    BuiltInLengthRead = true;
    const HRSRC found = FindResourceW(PluginModule, MAKEINTRESOURCEW(SoundResourceId), L"WAVE");
    const HGLOBAL loaded = found ? LoadResource(PluginModule, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    uint32_t length = 0;
    if (bytes &&
        ReadWaveLength(static_cast<const unsigned char*>(bytes), SizeofResource(PluginModule, found), length)) {
        BuiltInMayPlayFor = ULONGLONG{length} + BuiltInSoundMarginMs;
    }
}

void StartSound(LPCWSTR sound, HMODULE module, DWORD flags) {
    PinWinmm();
    PlaySoundW(sound, module, flags);
    BuiltInWasLast = (flags & SND_RESOURCE) != 0;
    // Counted from when PlaySoundW returned: the sound cannot start sooner.
    if (BuiltInWasLast) BuiltInStarted = GetTickCount64();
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
        ReadBuiltInLength();
        StartSound(MAKEINTRESOURCEW(SoundResourceId), PluginModule, SND_RESOURCE | SND_ASYNC);
        return 0;
    }
    if (code == SoundFile && fileName) {
        StartSound(fileName, nullptr, SND_FILENAME | SND_ASYNC);
        return 0;
    }
    // A system sound by its alias; a file sound without a name, and every
    // code the table has no alias for, the system's default sound.
    const SoundRow* row = FindSoundRow(code);
    PlayAlias(row && row->alias ? row->alias : SND_ALIAS_SYSTEMDEFAULT);
    return 0;
}

// PlaySoundW(NULL, NULL, 0) stops every sound of the process, the host's
// too: it is called only while the built-in sound may still be playing,
// never after a system sound, a file or none. Whatever else plays is read
// from outside the plug-in and may play on through the unload.
void StopSounds() {
    if (!BuiltInWasLast) return;
    BuiltInWasLast = false;
    if (GetTickCount64() - BuiltInStarted < BuiltInMayPlayFor) PlaySoundW(nullptr, nullptr, 0);
}

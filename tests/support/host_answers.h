// What the stand-in host and the system answer, in the form the references
// of reference/ take: the answers the plug-in gets, handed to the reference
// that must predict what it makes of them.
#pragma once

#include "reference/sounds.h"

#include <cstdint>
#include <string>

// The system's one-line text for an error code, as the plug-in asks for
// it; empty where the system has none.
std::u16string SystemText(uint32_t code);

// The stand-in host's true names and answers about files, with the error
// prefix of the host's state.
reference::SoundHost StandinSoundHost(const std::wstring& errorPrefix);

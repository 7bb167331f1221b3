// ParseSoundArgument held against the reference on one text, with the fake
// host as it stands: the code, the file name, the message (exactly) and
// what the host is asked; and a null text refused without a message.
// Shared by the fuzz target and the exhaustive check.
#pragma once

#include <string>

void CheckSoundArgument(const std::u16string& given);
void CheckSoundArgumentNull();

// The fake host and registry as the references of reference/ see them: the
// answers the plug-in gets, handed to the reference that must predict what
// it makes of them.
#pragma once

#include "fake/fake.h"
#include "reference/command.h"
#include "reference/sounds.h"

// The error prefix for the fake host's batch variables.
std::u16string FakeErrorPrefix();
// The fake host's true names and answers about files, with its prefix.
reference::SoundHost FakeSoundHost();
// The fake host and system, with these two roots for the registry.
reference::CommandWorld FakeWorld(bool current, fake::RegistryRoot& user, fake::RegistryRoot& machine);

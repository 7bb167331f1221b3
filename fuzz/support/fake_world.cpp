/*
 * Hands the fake host's and registry's answers to the reference models as plain values and
 * callbacks.
 */
#include "support/fake_world.h"

#include "reference/texts.h"

std::u16string FakeErrorPrefix() {
    return reference::ErrorPrefix(fake::Host.batch, fake::Host.batchName, fake::Host.batchLine);
}

reference::SoundHost FakeSoundHost() {
    // The file check ignores the name it is given and returns the host's single flag.
    return {fake::TrueNameOf, [](const std::u16string&) { return fake::Host.isFile; }, FakeErrorPrefix()};
}

reference::CommandWorld FakeWorld(bool current, fake::RegistryRoot& user, fake::RegistryRoot& machine) {
    return {current, FakeSoundHost(), &user, &machine, fake::SystemText};
}

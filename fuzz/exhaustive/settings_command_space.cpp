// The clavonet command against the reference's model on every text of up
// to five symbols: every option (the ones that stand alone in either ASCII
// case), a blank, and a few values (a sound name, a key name, a file).
// Each from every one of several starting states: the defaults; settings
// saved under both roots, one of which the legacy key tables refuse; file
// sounds in force and saved; and a registry that refuses to save, under
// one root at once, under the other at one value. Then the report of
// every sound code from -1 to 31 in force, with a file and without.
#include "checks/settings_checks.h"
#include "checks/tokenizer_checks.h"
#include "exhaustive/space.h"
#include "fake/fake.h"
#include "reference/characters.h"
#include "reference/settings.h"
#include "settings/settings_store.h"
#include "support/finding.h"

#include <algorithm>
#include <iterator>

namespace {

const std::vector<std::u16string> Symbols = {u"/C:", u"/E:", u"/K:", u"/D", u"/l",   u"/R", u"/s",
                                             u"/S!", u"/?",  u"/??", u" ",  u"none", u"F5"};

// Where the commands start: the host, the registry, the settings in force
// and the model's.
struct State {
    fake::HostScript host;
    fake::RegistryRoot user;
    fake::RegistryRoot machine;
    SettingsRecord settings{};
    reference::Settings model;
};

reference::RegistryKey Saved(const reference::Settings& settings) {
    return reference::SavedKey(settings);
}

// The host of this version, the registry as given, then the commands that
// set the settings up, each checked.
State Prepare(const char16_t* version, const reference::RegistryKey& user, const reference::RegistryKey& machine,
              const std::vector<std::u16string>& commands) {
    fake::ResetHost();
    fake::Host.version = version;
    fake::Host.trueName = fake::TrueNameRule::Prefixed;
    fake::Host.isFile = true;
    fake::ResetRegistry();
    static_cast<reference::RegistryKey&>(fake::CurrentUser) = user;
    static_cast<reference::RegistryKey&>(fake::LocalMachine) = machine;
    FindingContext("setting up", version);
    CheckStart();
    reference::Settings model;
    for (const std::u16string& command : commands) CheckCommand(command, model);
    return {fake::Host, fake::CurrentUser, fake::LocalMachine, SettingsStore, model};
}

// A file name into a record's buffer, the rest of it cleared.
void Put(wchar_t (&buffer)[TextCapacity], const char16_t* file) {
    std::fill(std::begin(buffer), std::end(buffer), L'\0');
    std::copy(file, file + std::char_traits<char16_t>::length(file), buffer);
}

// The state back, copying only what a command changed (a command changes
// neither the host's answers nor, unless it saves, the registry): copies
// are what the checks spend most of their time on.
void Restore(const State& state, reference::Settings& model) {
    const auto restore = [](auto& now, const auto& then) {
        if (!(now == then)) now = then;
    };
    restore(fake::CurrentUser.values, state.user.values);
    restore(fake::CurrentUser.exists, state.user.exists);
    restore(fake::LocalMachine.values, state.machine.values);
    restore(fake::LocalMachine.exists, state.machine.exists);
    SettingsStore = state.settings;
    restore(model, state.model);
}

}  // namespace

int main() {
    std::printf("the clavonet command:\n");
    ResetArgumentList();
    const reference::Settings f6{0x10040, 16, 11, u"", u""};
    const reference::Settings currentOnly{0x7005E, 10, 17, u"", u""};
    reference::RegistryKey refusesAll;
    refusesAll.createStatus = 5;
    reference::RegistryKey refusesOne = Saved(f6);
    refusesOne.failingWrites = {{u"Copy failure sound", 0x20000000 | 40}};
    const struct {
        const char* what = nullptr;
        State state;
    } starts[] = {
        {"every text of up to 5 symbols, from the defaults",
         Prepare(u"30", reference::RegistryKey{}, reference::RegistryKey{}, {})},
        {"the same, legacy tables, saved under both roots", Prepare(u"23", Saved(currentOnly), Saved(f6), {})},
        {"the same, file sounds in force and saved",
         Prepare(u"30", Saved(f6), reference::RegistryKey{}, {u"/C:ding.wav /E:x.wav /S", u"/K:F7"})},
        {"the same, saving refused", Prepare(u"24", refusesAll, refusesOne, {u"/K:Ctrl-Alt-Shift-F1 /E:hand"})},
    };
    for (const auto& start : starts) {
        const Space space(start.what);
        reference::Settings model;
        fake::Host = start.state.host;
        fake::CurrentUser = start.state.user;
        fake::LocalMachine = start.state.machine;
        space.Done(EveryText(Symbols, 5, [&](const std::u16string& text) {
            FindingContext(start.what, text);
            Restore(start.state, model);
            CheckCommand(text, model);
        }));
    }
    {
        const Space space("the report of every sound code, with a file and without");
        long count = 0;
        fake::ResetHost();
        for (int32_t code = -1; code <= 31; ++code) {
            for (const char16_t* file : {u"", u"C:\\ding.wav"}) {
                reference::Settings model{0x1002E, code, code, file, file};
                SettingsStore.hotkey = model.hotkey;
                SettingsStore.successSound = SettingsStore.failureSound = code;
                Put(SettingsStore.successFile, file);
                Put(SettingsStore.failureFile, file);
                FindingContext("the report of a sound code", reference::Decimal(code));
                CheckCommand(u"", model);
                ++count;
            }
        }
        space.Done(count);
    }
    FindingContext("a null text", u"");
    CheckCommandNull();
    return 0;
}

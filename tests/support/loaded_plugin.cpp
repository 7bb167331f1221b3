#include "tests/support/loaded_plugin.h"

#include <vector>

const ShippedExports& Shipped() {
    static const ShippedExports exports = FindExports(LoadLibraryW((ProgramFolder() + L"clavonet.dll").c_str()));
    return exports;
}

void EnterBatchFile(const std::wstring& name, const std::wstring& line) {
    StandinSetVariable(L"_batch", L"1");
    StandinSetVariable(L"_batchname", name.c_str());
    StandinSetVariable(L"_batchline", line.c_str());
}

void HostFixture::SetUp() {
    StandinResetVariables();
    StandinCaptureOutput(1);
    formatFaultsBefore_ = StandinFormatFaults();
}

void HostFixture::TearDown() {
    StandinCaptureOutput(0);
    EXPECT_EQ(formatFaultsBefore_, StandinFormatFaults())
        << "the plug-in passed a format with a conversion the host does not offer";
}

void ShippedPluginFixture::Initialize(const wchar_t* version) {
    ASSERT_NE(nullptr, Shipped().module) << "clavonet.dll did not load";
    StandinSetVariable(L"_4ver", version);
    // noloadmsg is set only around InitializePlugin, and the output captured during it is then
    // cleared, so each test sees only its own commands' output.
    StandinSetVariable(L"noloadmsg", L"1");
    Shipped().InitializePlugin();
    StandinSetVariable(L"noloadmsg", nullptr);
    StandinClearCapturedOutput();
}

int ShippedPluginFixture::Command(const std::wstring& arguments) {
    std::vector<wchar_t> text(arguments.begin(), arguments.end());
    text.push_back(0);
    return Shipped().clavonet(text.data());
}

// The shipped clavonet.dll loaded into the test process through the
// stand-in TakeCmd.dll, and a fixture that resets the stand-in host and
// captures what the plug-in writes.
#pragma once

#include "plugin/plugin.h"
#include "standin/import_patch/import_patch.h"
#include "standin/program_folder.h"
#include "standin/takecmd/standin.h"
#include "tests/support/plugin_exports.h"
#include "tests/support/visible_text.h"

#include <gtest/gtest.h>

#include <string>

// Loads bin/clavonet.dll once per process and resolves its seven exports.
const ShippedExports& Shipped();

// Makes the stand-in host run the batch file name at line: %_batch is "1",
// %_batchname and %_batchline name the file and line.
void EnterBatchFile(const std::wstring& name, const std::wstring& line);

// Resets the stand-in's variables and captures output for each test.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Captured standard output, standard error, and both in order.
    static std::wstring Out() { return StandinCapturedOutput(1); }
    static std::wstring Err() { return StandinCapturedOutput(2); }
    static std::wstring Both() { return StandinCapturedOutput(0); }
    static void ClearOutput() { StandinClearCapturedOutput(); }
    static void SetVariable(const wchar_t* name, const wchar_t* value) { StandinSetVariable(name, value); }

private:
    int formatFaultsBefore_ = 0;
};

// HostFixture with the shipped DLL initialized for a host of the given
// version ("30" current, "23" legacy).
class ShippedPluginFixture : public HostFixture {
protected:
    static const ShippedExports& Plugin() { return Shipped(); }
    static void Initialize(const wchar_t* version);
    // Runs the clavonet command on a writable copy of arguments.
    static int Command(const std::wstring& arguments);
};

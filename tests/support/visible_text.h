// Fixed texts are compared byte for byte; on a mismatch they are printed
// with \r, \n, \t, backslashes and non-ASCII made visible.
#pragma once

#include <gtest/gtest.h>

#include <string>

std::string Visible(const std::wstring& text);

#define EXPECT_TEXT_EQ(expected, actual) EXPECT_EQ(Visible(expected), Visible(actual))
#define ASSERT_TEXT_EQ(expected, actual) ASSERT_EQ(Visible(expected), Visible(actual))

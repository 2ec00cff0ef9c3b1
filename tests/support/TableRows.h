// SPDX-License-Identifier: MIT
// Table rows of parameterised tests name themselves. Without a name
// GoogleTest numbers the cases, and without a printer it shows a row as its
// bytes, which hold pointers and padding and so differ from build to build.
// A row type has a `name` (letters and digits, what the row's input is) and a
// PrintTo that prints it, so failure messages say which row failed.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The name generator of INSTANTIATE_TEST_SUITE_P: the row's own name.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};
